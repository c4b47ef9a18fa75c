#include "Platform/Linux/X11Keyboard.hpp"

#include "Platform/Linux/X11SessionTest.hpp"

#include <gtest/gtest.h>

namespace velto {
namespace {

class X11KeyboardTest : public test::X11SessionTest {
protected:
    void SetUp() override {
        X11SessionTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        keyboard_ = X11Keyboard::connect(session_->display());
        ASSERT_TRUE(keyboard_);
    }
    void TearDown() override {
        if (keyboard_) {
            keyboard_->setMappings({}); // the suite's server is shared
        }
    }

    std::unique_ptr<X11Keyboard> keyboard_;
};

using Mappings = std::vector<KeyMapping>;
const KeyMapping remap{KeyUsage::capsLock, KeyUsage::f18};

} // namespace

TEST_F(X11KeyboardTest, TheRemapChangesTheCapsLockKeyAloneAndComesUndoneCompletely) {
    ASSERT_EQ(keyboard_->mappings(), Mappings{});
    ASSERT_EQ(keyboard_->capsLockIsLockModifier(), std::optional<bool>(true));

    // Another key's mapping in the list is not this keymap's to write.
    ASSERT_TRUE(keyboard_->setMappings({{0x7000000E0, 0x7000000E3}, remap}));
    EXPECT_EQ(keyboard_->mappings(), Mappings{remap});
    EXPECT_EQ(keyboard_->capsLockIsLockModifier(), std::optional<bool>(false)); // F18 must not lock
    // A second remap is no change.
    ASSERT_TRUE(keyboard_->setMappings({remap}));
    EXPECT_EQ(keyboard_->mappings(), Mappings{remap});

    ASSERT_TRUE(keyboard_->setMappings({}));
    EXPECT_EQ(keyboard_->mappings(), Mappings{});
    EXPECT_EQ(keyboard_->capsLockIsLockModifier(), std::optional<bool>(true));
}

TEST_F(X11KeyboardTest, AnotherProgramsCapsLockSymbolIsReadAsItsOwnMapping) {
    const KeyMapping toEscape{KeyUsage::capsLock, X11Keyboard::keysymPage + 0xff1b}; // XK_Escape
    ASSERT_TRUE(keyboard_->setMappings({toEscape}));
    EXPECT_EQ(keyboard_->mappings(), Mappings{toEscape});
    EXPECT_FALSE(keyboard_->setMappings({{KeyUsage::capsLock, 0x700000004}})); // no X symbol known for it
    EXPECT_EQ(keyboard_->mappings(), Mappings{toEscape});                      // and nothing written
}

TEST_F(X11KeyboardTest, CapsLockIsLockedAndUnlockedThroughXkb) {
    ASSERT_TRUE(keyboard_->setCapsLockState(true));
    EXPECT_EQ(keyboard_->capsLockState(), std::optional<bool>(true));
    ASSERT_TRUE(keyboard_->setCapsLockState(false));
    EXPECT_EQ(keyboard_->capsLockState(), std::optional<bool>(false));
    EXPECT_TRUE(keyboard_->hasXTest());
}

} // namespace velto
