// The X11 event tap on a private X server: keys are pressed through XTest from the test's own connection,
// as a keyboard would press them, and what the focused window receives is read over that connection.

#include "Platform/Linux/LinuxTestSupport.hpp"
#include "Platform/Linux/X11EventTap.hpp"
#include "Platform/Linux/X11KeyEvents.hpp"
#include "Platform/Linux/X11KeyboardLayout.hpp"
#include "Platform/Linux/X11SessionTest.hpp"

#include "Platform/KeyEvents.hpp"

#include "Platform/Linux/XcbXkb.hpp"
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velto {
namespace {

using test::ScopedEnvironment;

// X key codes of the server's keyboard (the input layer's codes plus 8).
constexpr std::uint8_t xSpace = 65;
constexpr std::uint8_t xA = 38;
constexpr std::uint8_t xB = 56;
constexpr std::uint8_t xK = 45;
constexpr std::uint8_t xQ = 24;
constexpr std::uint8_t xTab = 23;
constexpr std::uint8_t xCapsLock = 66;
constexpr std::uint8_t xLeftAlt = 64;
constexpr std::uint8_t xLeftControl = 37;
constexpr std::uint8_t xRightControl = 105;
constexpr std::uint8_t xLeftSuper = 133;
constexpr std::uint8_t xRightSuper = 134;
constexpr std::uint8_t xRightShift = 62;

using namespace ModifierFlag;

// The test's own client: it presses keys and owns the window that has the focus.
class Keyboard {
public:
    explicit Keyboard(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        std::free(xcb_xkb_use_extension_reply(c_, xcb_xkb_use_extension(c_, 1, 0), nullptr));
        window_ = xcb_generate_id(c_);
        const std::uint32_t values[] = {0xffffff, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, root_, 0, 0, 300, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        xcb_map_window(c_, window_);
        sync();
        test::processEventsUntil(
            [&] {
                xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, window_, XCB_CURRENT_TIME);
                return focused() == window_;
            },
            std::chrono::seconds(5));
    }
    ~Keyboard() { xcb_disconnect(c_); }

    bool ok() const { return !xcb_connection_has_error(c_) && focused() == window_; }
    xcb_connection_t* connection() const { return c_; }

    void press(std::uint8_t key) { fake(XCB_KEY_PRESS, key); }
    void release(std::uint8_t key) { fake(XCB_KEY_RELEASE, key); }
    void tap(std::uint8_t key) {
        press(key);
        release(key);
    }
    // A pause a person leaves between keys, in which the listener catches up.
    void pause() {
        test::processEventsUntil([] { return false; }, std::chrono::milliseconds(40));
    }
    // Presses the modifiers, taps the key, lets them go.
    void chord(const std::vector<std::uint8_t>& modifiers, std::uint8_t key) {
        for (auto m : modifiers) {
            press(m);
        }
        tap(key);
        for (auto m : modifiers) {
            release(m);
        }
    }

    // The key codes pressed in the window since the last call, read once the server has handled all sent.
    std::vector<std::uint8_t> pressesReceived() {
        sync();
        test::processEventsUntil([] { return false; }, std::chrono::milliseconds(150));
        std::vector<std::uint8_t> keys;
        while (auto* event = xcb_poll_for_event(c_)) {
            if ((event->response_type & 0x7f) == XCB_KEY_PRESS) {
                keys.push_back(reinterpret_cast<xcb_key_press_event_t*>(event)->detail);
            }
            std::free(event);
        }
        return keys;
    }

    bool capsLockLocked() {
        auto* state = xcb_xkb_get_state_reply(c_, xcb_xkb_get_state(c_, XCB_XKB_ID_USE_CORE_KBD), nullptr);
        const bool locked = state && (state->lockedMods & XCB_MOD_MASK_LOCK);
        std::free(state);
        return locked;
    }

    // Takes a combination for this client, as another program holding a shortcut does.
    bool grab(std::uint8_t key, std::uint16_t modifiers) {
        auto* error = xcb_request_check(
            c_, xcb_grab_key_checked(c_, 1, root_, modifiers, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return error == nullptr;
    }
    void ungrab(std::uint8_t key, std::uint16_t modifiers) {
        xcb_ungrab_key(c_, key, root_, modifiers);
        sync();
    }

    void sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

private:
    void fake(std::uint8_t type, std::uint8_t key) {
        xcb_test_fake_input(c_, type, key, XCB_CURRENT_TIME, root_, 0, 0, 0);
        sync();
    }
    xcb_window_t focused() const {
        auto* reply = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
        const xcb_window_t focus = reply ? reply->focus : 0;
        std::free(reply);
        return focus;
    }

    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
    xcb_window_t window_ = 0;
};

class X11EventTapTest : public test::X11SessionTest {
protected:
    void SetUp() override {
        X11SessionTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        display_.emplace("DISPLAY", session_->display());
        tap_ = X11EventTap::connect();
        ASSERT_TRUE(tap_) << "no XInput 2.2, XKB or XTest on the test server";
        keyboard_.emplace(session_->display());
        ASSERT_TRUE(keyboard_->ok());
    }
    void TearDown() override {
        handle_.reset();
        tap_.reset();
        keyboard_.reset();
        display_.reset();
    }

    // Installs the tap with a listener that swallows what `swallow` says and records every event.
    void install(std::function<bool(const TapEvent&)> swallow = [](const TapEvent&) { return false; }) {
        std::string reason;
        handle_ = tap_->create(
            [this, swallow](const TapEvent& event) {
                events_.push_back(event);
                return TapDecision{swallow(event), std::nullopt};
            },
            &reason);
        ASSERT_TRUE(handle_) << reason;
    }

    // The events the tap reported since the last call, once the server has handled every press sent.
    std::vector<TapEvent> eventsSeen() {
        keyboard_->sync();
        test::processEventsUntil([] { return false; }, std::chrono::milliseconds(150));
        auto seen = std::move(events_);
        events_.clear();
        return seen;
    }

    ScopedEnvironment wayland_{"WAYLAND_DISPLAY", std::nullopt};
    ScopedEnvironment sessionType_{"XDG_SESSION_TYPE", std::nullopt};
    std::optional<ScopedEnvironment> display_;
    std::unique_ptr<X11EventTap> tap_;
    std::unique_ptr<EventTapHandle> handle_;
    std::optional<Keyboard> keyboard_;
    std::vector<TapEvent> events_;
};

std::string describe(const TapEvent& e) {
    return std::to_string(int(e.type)) + "/" + std::to_string(e.keyCode) + "/" + std::to_string(e.flags) +
           (e.isAutorepeat ? "/repeat" : "");
}

std::vector<std::string> described(const std::vector<TapEvent>& events) {
    std::vector<std::string> list;
    for (const auto& e : events) {
        list.push_back(describe(e));
    }
    return list;
}

TapEvent event(TapEventType type, std::uint16_t keyCode, std::uint64_t flags, bool repeat = false) {
    TapEvent e;
    e.type = type;
    e.keyCode = keyCode;
    e.flags = flags;
    e.isAutorepeat = repeat;
    return e;
}

TEST_F(X11EventTapTest, KeysArriveInTheProgramsCodesWithSuperAsCommandAndTheRightHandBits) {
    install();
    using T = TapEventType;
    struct Case {
        std::string name;
        std::function<void(Keyboard&)> press;
        std::vector<TapEvent> expected;
    };
    const std::vector<Case> cases = {
        {"a right Super tap",
         [](Keyboard& k) { k.tap(xRightSuper); },
         {event(T::flagsChanged, 54, command | DeviceModifier::rightCommand), event(T::flagsChanged, 54, 0)}},
        {"left Super held under a right Control tap",
         [](Keyboard& k) { k.chord({xLeftSuper}, xRightControl); },
         {event(T::flagsChanged, 55, command),
          event(T::flagsChanged, 62, command | control | DeviceModifier::rightControl),
          event(T::flagsChanged, 62, command), event(T::flagsChanged, 55, 0)}},
        {"Alt-A",
         [](Keyboard& k) { k.chord({xLeftAlt}, xA); },
         {event(T::flagsChanged, 58, option), event(T::keyDown, 0, option), event(T::keyUp, 0, option),
          event(T::flagsChanged, 58, 0)}},
        {"right Shift-Space",
         [](Keyboard& k) { k.chord({xRightShift}, xSpace); },
         {event(T::flagsChanged, 60, shift), event(T::keyDown, 49, shift), event(T::keyUp, 49, shift),
          event(T::flagsChanged, 60, 0)}},
        {"a key pressed again before its release is a repeat",
         [](Keyboard& k) {
             k.press(xB);
             k.press(xB);
             k.release(xB);
         },
         {event(T::keyDown, 11, 0), event(T::keyDown, 11, 0, true), event(T::keyUp, 11, 0)}},
    };
    for (const auto& c : cases) {
        c.press(*keyboard_);
        EXPECT_EQ(described(eventsSeen()), described(c.expected)) << c.name;
    }

    keyboard_->tap(xQ);
    const auto seen = eventsSeen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].charactersIgnoringModifiers, "q");
}

TEST_F(X11EventTapTest, GrabbedCombinationsNeverReachTheFocusedWindowAndComeBackWithTheTap) {
    tap_->setSwallowedKeys({{{40, control | option}}, false});
    install([](const TapEvent& e) {
        return e.keyCode == 40 && (e.flags & combinationMask) == (control | option);
    });

    keyboard_->chord({xLeftControl, xLeftAlt}, xK);
    // The grab hides the raw events of what follows the press from Velto, yet it sees every one.
    EXPECT_EQ(described(eventsSeen()), described({event(TapEventType::flagsChanged, 59, control),
                                                  event(TapEventType::flagsChanged, 58, control | option),
                                                  event(TapEventType::keyDown, 40, control | option),
                                                  event(TapEventType::keyUp, 40, control | option),
                                                  event(TapEventType::flagsChanged, 59, option),
                                                  event(TapEventType::flagsChanged, 58, 0)}));
    EXPECT_EQ(keyboard_->pressesReceived(), (std::vector<std::uint8_t>{xLeftControl, xLeftAlt}));

    // With Caps Lock on, the combination is still taken.
    keyboard_->tap(xCapsLock);
    keyboard_->chord({xLeftControl, xLeftAlt}, xK);
    keyboard_->tap(xCapsLock);
    auto presses = keyboard_->pressesReceived();
    EXPECT_EQ(std::count(presses.begin(), presses.end(), xK), 0);

    // A key the listener does not swallow goes on as before, and is no repeat of the one taken.
    eventsSeen();
    keyboard_->chord({xLeftControl}, xK);
    EXPECT_EQ(keyboard_->pressesReceived(), (std::vector<std::uint8_t>{xLeftControl, xK}));
    const auto plain = eventsSeen();
    ASSERT_EQ(plain.size(), 4u);
    EXPECT_EQ(describe(plain[1]), describe(event(TapEventType::keyDown, 40, control)));

    eventsSeen();
    handle_.reset();
    keyboard_->chord({xLeftControl, xLeftAlt}, xK);
    EXPECT_EQ(keyboard_->pressesReceived(), (std::vector<std::uint8_t>{xLeftControl, xLeftAlt, xK}));
    EXPECT_TRUE(eventsSeen().empty());
}

TEST_F(X11EventTapTest, ACommandTabSwitchTakesEveryKeyUntilSuperGoesUp) {
    tap_->setSwallowedKeys({{{48, command}, {48, command | shift}}, true});
    bool switching = false;
    install([&](const TapEvent& e) {
        if (e.type == TapEventType::flagsChanged && !(e.flags & command)) {
            switching = false;
        }
        if (e.type == TapEventType::keyDown && e.keyCode == 48 && (e.flags & command)) {
            switching = true;
        }
        return switching && e.type != TapEventType::flagsChanged;
    });

    for (auto step : std::vector<std::function<void()>>{
             [&] { keyboard_->press(xLeftSuper); }, [&] { keyboard_->tap(xTab); },
             [&] { keyboard_->tap(xTab); }, [&] { keyboard_->tap(xQ); },
             [&] { keyboard_->release(xLeftSuper); }}) {
        step();
        keyboard_->pause();
    }
    EXPECT_EQ(keyboard_->pressesReceived(), (std::vector<std::uint8_t>{xLeftSuper}));
    const auto seen = eventsSeen();
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                            [](const TapEvent& e) { return e.type == TapEventType::keyDown; }),
              3);
    EXPECT_FALSE(switching);

    // The keyboard is the window's again.
    keyboard_->tap(xB);
    EXPECT_EQ(keyboard_->pressesReceived(), (std::vector<std::uint8_t>{xB}));
}

TEST_F(X11EventTapTest, CapsLockReportsItsLockAndVeltoCanUndoIt) {
    install();
    keyboard_->tap(xCapsLock);
    auto seen = eventsSeen();
    ASSERT_EQ(described(seen), described({event(TapEventType::flagsChanged, 57, capsLock)}));
    EXPECT_TRUE(keyboard_->capsLockLocked());
    EXPECT_EQ(tap_->currentModifierFlags(), capsLock);

    tap_->unlockCapsLock();
    EXPECT_TRUE(
        test::processEventsUntil([&] { return !keyboard_->capsLockLocked(); }, std::chrono::seconds(5)));
    // The undoing is Velto's own, not a change of the user's to report.
    EXPECT_TRUE(eventsSeen().empty());

    keyboard_->press(xRightSuper);
    EXPECT_EQ(tap_->currentModifierFlags(), command);
    keyboard_->release(xRightSuper);
    EXPECT_EQ(tap_->currentModifierFlags(), 0u);
}

TEST_F(X11EventTapTest, ACombinationAnotherClientHoldsNamesItsOwner) {
    constexpr std::uint16_t super = XCB_MOD_MASK_4;
    ASSERT_TRUE(keyboard_->grab(xSpace, super));
    EXPECT_EQ(tap_->shortcutOwner(49, command), X11EventTap::anotherApplication);
    EXPECT_EQ(tap_->shortcutOwner(49, control), std::nullopt);
    // Asking took nothing: the other client can still have Control-Space.
    EXPECT_TRUE(keyboard_->grab(xSpace, XCB_MOD_MASK_CONTROL));
    keyboard_->ungrab(xSpace, XCB_MOD_MASK_CONTROL);

    // Velto's own combination is not somebody else's, and one it could not take is.
    tap_->setSwallowedKeys({{{40, control | option}, {49, command}}, false});
    install();
    EXPECT_EQ(tap_->shortcutOwner(40, control | option), std::nullopt);
    EXPECT_EQ(tap_->shortcutOwner(49, command), X11EventTap::anotherApplication);
    keyboard_->ungrab(xSpace, super);
}

TEST_F(X11EventTapTest, PostedKeysTypeWithCommandAsControl) {
    auto keys = X11KeyEvents::connect();
    ASSERT_TRUE(keys);
    install();
    ASSERT_TRUE(keys->postKey(9, true, command));
    ASSERT_TRUE(keys->postKey(9, false, command));
    EXPECT_EQ(keyboard_->pressesReceived(), (std::vector<std::uint8_t>{xLeftControl, 55}));
    const auto seen = eventsSeen();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(describe(seen[1]), describe(event(TapEventType::keyDown, 9, control)));
    EXPECT_EQ(describe(seen[3]), describe(event(TapEventType::flagsChanged, 59, 0)));
    EXPECT_FALSE(keys->postKey(0xffff, true, 0));
}

TEST_F(X11EventTapTest, AWaylandSessionsXServerIsNotTheDesktops) {
    ScopedEnvironment wayland("WAYLAND_DISPLAY", "wayland-0");
    EXPECT_EQ(X11EventTap::connect(), nullptr);
    EXPECT_EQ(X11KeyEvents::connect(), nullptr);
}

TEST_F(X11EventTapTest, TheLayoutNamesKeysByWhatTheyTypeOrTheirSymbol) {
    auto layout = X11KeyboardLayout::connect();
    ASSERT_TRUE(layout);
    struct Case {
        std::uint16_t keyCode;
        std::optional<std::string> characters;
        std::optional<std::string> name;
    };
    const std::vector<Case> cases = {
        {0, "a", "a"},
        {18, "1", "1"},
        {83, "1", "KP_End"},
        {114, std::nullopt, "Insert"},
        {36, std::nullopt, "Return"},
        {110, std::nullopt, "Menu"},
        {0xffff, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layout->characters(c.keyCode), c.characters) << c.keyCode;
        EXPECT_EQ(layout->keyCapName(c.keyCode), c.name) << c.keyCode;
    }
    EXPECT_FALSE(layout->isCapsLockOn());
    keyboard_->tap(xCapsLock);
    EXPECT_TRUE(test::processEventsUntil([&] { return layout->isCapsLockOn(); }, std::chrono::seconds(5)));
    keyboard_->tap(xCapsLock);
    EXPECT_TRUE(test::processEventsUntil([&] { return !layout->isCapsLockOn(); }, std::chrono::seconds(5)));
}

} // namespace
} // namespace velto
