#include "Platform/Linux/InputDeviceTap.hpp"

#include "Platform/KeyEvents.hpp"
#include "Platform/Sim/SimLogging.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

using namespace velto;

namespace {

// The main loop as the tap sees it: posted work waits until the test runs it, and time moves only when
// the test says, so a stalled loop is a loop the test does not run.
class ManualMainLoop final : public Executor {
public:
    void post(std::function<void()> fn) override { posted_.push_back(std::move(fn)); }
    TaskHandle postDelayed(Nanoseconds, std::function<void()> fn) override {
        post(std::move(fn));
        return {};
    }
    std::int64_t now() const override { return now_; }
    void advance(Nanoseconds by) { now_ += by.count(); }
    void run() {
        while (!posted_.empty()) {
            auto fn = std::move(posted_.front());
            posted_.erase(posted_.begin());
            fn();
        }
    }

private:
    std::vector<std::function<void()>> posted_;
    std::int64_t now_ = 5'000'000'000;
};

// Plays input_event records into the tap as a keyboard would send them.
class FakeReader final : public InputDeviceReader {
public:
    bool start(Sink& sink) override {
        if (unreadable) {
            return false;
        }
        sink_ = &sink;
        for (const auto& [id, name] : present) {
            sink.deviceAdded(id, InputDeviceKind::keyboard, name);
        }
        return true;
    }
    void stop() override {
        sink_ = nullptr;
        grabbed.clear();
        ++stops;
    }
    bool grab(InputDeviceId device, bool exclusive) override {
        if (refused.count(device)) {
            return false;
        }
        if (exclusive) {
            grabbed.insert(device);
        } else {
            grabbed.erase(device);
        }
        return true;
    }
    bool hasKeysDown(InputDeviceId device) override { return keysDown.count(device) > 0; }

    void key(InputDeviceId device, std::uint16_t code, int value) {
        input_event event{};
        event.type = EV_KEY;
        event.code = code;
        event.value = value;
        sink_->deviceEvent(device, event);
        input_event report{};
        report.type = EV_SYN;
        report.code = SYN_REPORT;
        sink_->deviceEvent(device, report);
    }
    void press(InputDeviceId device, std::uint16_t code) {
        key(device, code, 1);
        key(device, code, 0);
    }
    void plug(InputDeviceId device, const std::string& name,
              InputDeviceKind kind = InputDeviceKind::keyboard) {
        sink_->deviceAdded(device, kind, name);
    }
    void unplug(InputDeviceId device) { sink_->deviceRemoved(device); }
    void tick() { sink_->tick(); }

    std::map<InputDeviceId, std::string> present = {{1, "AT Translated Set 2 keyboard"}};
    bool unreadable = false;
    std::set<InputDeviceId> refused;
    std::set<InputDeviceId> keysDown;
    std::set<InputDeviceId> grabbed;
    int stops = 0;

private:
    Sink* sink_ = nullptr;
};

class RecordingKeyboard final : public VirtualKeyboard {
public:
    explicit RecordingKeyboard(std::vector<std::pair<int, int>>& written) : written_(written) {}
    void writeKey(std::uint16_t code, int value) override { written_.emplace_back(code, value); }
    std::optional<bool> capsLockLight() override { return light; }
    std::optional<bool> light;

private:
    std::vector<std::pair<int, int>>& written_;
};

using Writes = std::vector<std::pair<int, int>>;

// Swallows F18 and adds the four modifiers to everything while it is held, as the listener does with the
// Hyper key; swallows whatever key codes the test lists.
struct Listener {
    std::vector<TapEvent> seen;
    std::set<std::uint16_t> swallowDown;
    std::set<std::uint16_t> swallowUp;
    bool hyperDown = false;
    std::function<void()> during;

    TapDecision operator()(const TapEvent& event) {
        seen.push_back(event);
        if (during) {
            during();
        }
        TapDecision decision;
        if (event.keyCode == 79 && event.type != TapEventType::flagsChanged) {
            hyperDown = event.type == TapEventType::keyDown;
            decision.swallow = true;
            return decision;
        }
        if (event.type == TapEventType::keyDown && hyperDown) {
            decision.rewrittenFlags = (event.flags & ~std::uint64_t{0x1f0000}) | 0x1e0000;
        }
        if (event.type == TapEventType::keyDown && swallowDown.count(event.keyCode)) {
            decision.swallow = true;
        }
        if (event.type == TapEventType::keyUp && swallowUp.count(event.keyCode)) {
            decision.swallow = true;
        }
        return decision;
    }
};

class InputDeviceTapTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto reader = std::make_unique<FakeReader>();
        reader_ = reader.get();
        auto keyboard = std::make_unique<RecordingKeyboard>(written_);
        keyboard_ = keyboard.get();
        tap_ = std::make_unique<InputDeviceTap>(loop_, logging_, std::move(reader), std::move(keyboard));
    }
    void install() {
        std::string reason;
        handle_ = tap_->create([this](const TapEvent& event) { return listener_(event); }, &reason);
        ASSERT_TRUE(handle_) << reason;
    }

    ManualMainLoop loop_;
    SimLogging logging_;
    FakeReader* reader_ = nullptr;
    RecordingKeyboard* keyboard_ = nullptr;
    Writes written_;
    Listener listener_;
    std::unique_ptr<InputDeviceTap> tap_;
    std::unique_ptr<EventTapHandle> handle_;
};

} // namespace

TEST_F(InputDeviceTapTest, LetsKeysThroughInTheOrderTheyCameWithTheProgramsCodes) {
    install();
    EXPECT_EQ(reader_->grabbed, std::set<InputDeviceId>{1});
    reader_->key(1, KEY_LEFTSHIFT, 1);
    reader_->press(1, KEY_A);
    reader_->key(1, KEY_LEFTSHIFT, 0);
    reader_->key(1, KEY_B, 1);
    reader_->key(1, KEY_B, 2);
    reader_->key(1, KEY_B, 0);
    EXPECT_TRUE(written_.empty()); // nothing reaches the desktop before the listener decided
    loop_.run();
    EXPECT_EQ(written_, (Writes{{KEY_LEFTSHIFT, 1},
                                {KEY_A, 1},
                                {KEY_A, 0},
                                {KEY_LEFTSHIFT, 0},
                                {KEY_B, 1},
                                {KEY_B, 2},
                                {KEY_B, 0}}));
    ASSERT_EQ(listener_.seen.size(), 7u);
    EXPECT_EQ(listener_.seen[0].type, TapEventType::flagsChanged);
    EXPECT_EQ(listener_.seen[0].keyCode, 56);
    EXPECT_EQ(listener_.seen[1].type, TapEventType::keyDown);
    EXPECT_EQ(listener_.seen[1].keyCode, 0);
    EXPECT_EQ(listener_.seen[1].flags, ModifierFlag::shift | 0x2);
    EXPECT_EQ(listener_.seen[1].charactersIgnoringModifiers, std::optional<std::string>("a"));
    EXPECT_EQ(listener_.seen[3].flags, 0u); // Shift released
    EXPECT_EQ(listener_.seen[5].keyCode, 11);
    EXPECT_TRUE(listener_.seen[5].isAutorepeat);
    EXPECT_EQ(listener_.seen[6].type, TapEventType::keyUp);
}

TEST_F(InputDeviceTapTest, ModifierKeysArriveAsFlagChangesWithTheirSideKept) {
    struct Row {
        std::uint16_t evdev;
        std::uint16_t keyCode;
        std::uint64_t flags;
    };
    const Row rows[] = {
        {KEY_RIGHTMETA, 54, ModifierFlag::command | DeviceModifier::rightCommand},
        {KEY_LEFTMETA, 55, ModifierFlag::command | 0x8},
        {KEY_RIGHTALT, 61, ModifierFlag::option | DeviceModifier::rightOption},
        {KEY_LEFTALT, 58, ModifierFlag::option | 0x20},
        {KEY_RIGHTCTRL, 62, ModifierFlag::control | DeviceModifier::rightControl},
        {KEY_LEFTCTRL, 59, ModifierFlag::control | 0x1},
        {KEY_RIGHTSHIFT, 60, ModifierFlag::shift | 0x4},
    };
    install();
    for (const auto& row : rows) {
        listener_.seen.clear();
        reader_->press(1, row.evdev);
        loop_.run();
        ASSERT_EQ(listener_.seen.size(), 2u);
        EXPECT_EQ(listener_.seen[0].type, TapEventType::flagsChanged);
        EXPECT_EQ(listener_.seen[0].keyCode, row.keyCode) << row.evdev;
        EXPECT_EQ(listener_.seen[0].flags, row.flags) << row.evdev;
        EXPECT_EQ(listener_.seen[1].keyCode, row.keyCode);
        EXPECT_EQ(listener_.seen[1].flags, 0u) << "released";
    }
    // Left Command held while right Command goes down: both bits, one family bit.
    listener_.seen.clear();
    reader_->key(1, KEY_LEFTMETA, 1);
    reader_->key(1, KEY_RIGHTMETA, 1);
    loop_.run();
    EXPECT_EQ(listener_.seen.back().flags, ModifierFlag::command | 0x8 | DeviceModifier::rightCommand);
    EXPECT_EQ(tap_->currentModifierFlags(), ModifierFlag::command | 0x8 | DeviceModifier::rightCommand);
}

TEST_F(InputDeviceTapTest, ASwallowedPressTakesItsRepeatsAndReleaseWithItAndAPassedOneKeepsItsRelease) {
    install();
    listener_.swallowDown = {49}; // Space
    listener_.swallowUp = {0};    // the listener swallowing the release of a key whose press went through
    reader_->key(1, KEY_SPACE, 1);
    reader_->key(1, KEY_SPACE, 2);
    reader_->key(1, KEY_SPACE, 0);
    reader_->press(1, KEY_A);
    loop_.run();
    EXPECT_EQ(written_, (Writes{{KEY_A, 1}, {KEY_A, 0}}));
    EXPECT_EQ(listener_.seen.size(), 5u);
}

TEST_F(InputDeviceTapTest, HyperPressesTheFourModifiersAroundTheKeysItIsHeldForAndReleasesThemWithIt) {
    tap_->setCapsLockRemapped(true);
    install();
    reader_->key(1, KEY_CAPSLOCK, 1);
    reader_->key(1, KEY_CAPSLOCK, 2);
    reader_->press(1, KEY_H);
    reader_->press(1, KEY_J);
    reader_->key(1, KEY_CAPSLOCK, 0);
    reader_->press(1, KEY_K);
    loop_.run();
    EXPECT_EQ(listener_.seen.front().keyCode, 79); // Caps Lock arrives as F18
    EXPECT_EQ(listener_.seen.front().type, TapEventType::keyDown);
    EXPECT_EQ(written_, (Writes{{KEY_LEFTCTRL, 1},
                                {KEY_LEFTALT, 1},
                                {KEY_LEFTSHIFT, 1},
                                {KEY_LEFTMETA, 1},
                                {KEY_H, 1},
                                {KEY_H, 0},
                                {KEY_J, 1},
                                {KEY_J, 0},
                                {KEY_LEFTCTRL, 0},
                                {KEY_LEFTALT, 0},
                                {KEY_LEFTSHIFT, 0},
                                {KEY_LEFTMETA, 0},
                                {KEY_K, 1},
                                {KEY_K, 0}}));
}

TEST_F(InputDeviceTapTest, HyperLeavesAModifierTheUserHoldsToTheUser) {
    tap_->setCapsLockRemapped(true);
    install();
    reader_->key(1, KEY_RIGHTSHIFT, 1);
    reader_->key(1, KEY_CAPSLOCK, 1);
    reader_->press(1, KEY_H);
    reader_->key(1, KEY_CAPSLOCK, 0);
    reader_->key(1, KEY_RIGHTSHIFT, 0);
    loop_.run();
    EXPECT_EQ(written_, (Writes{{KEY_RIGHTSHIFT, 1},
                                {KEY_LEFTCTRL, 1},
                                {KEY_LEFTALT, 1},
                                {KEY_LEFTMETA, 1},
                                {KEY_H, 1},
                                {KEY_H, 0},
                                {KEY_LEFTCTRL, 0},
                                {KEY_LEFTALT, 0},
                                {KEY_LEFTMETA, 0},
                                {KEY_RIGHTSHIFT, 0}}));
}

TEST_F(InputDeviceTapTest, WithoutTheRemapCapsLockIsALockThatChangesOnItsPress) {
    install();
    reader_->press(1, KEY_CAPSLOCK);
    reader_->press(1, KEY_CAPSLOCK);
    loop_.run();
    ASSERT_EQ(listener_.seen.size(), 2u); // the releases are not lock changes
    EXPECT_EQ(listener_.seen[0].type, TapEventType::flagsChanged);
    EXPECT_EQ(listener_.seen[0].keyCode, 57);
    EXPECT_EQ(listener_.seen[0].flags, ModifierFlag::capsLock);
    EXPECT_EQ(listener_.seen[1].flags, 0u);
    EXPECT_EQ(written_, (Writes{{KEY_CAPSLOCK, 1}, {KEY_CAPSLOCK, 0}, {KEY_CAPSLOCK, 1}, {KEY_CAPSLOCK, 0}}));
}

TEST_F(InputDeviceTapTest, AStalledMainLoopFreesTheKeyboardsLetsTheWaitingKeysThroughAndSaysSo) {
    install();
    listener_.swallowDown = {49};
    reader_->key(1, KEY_SPACE, 1);
    loop_.run(); // swallowed: its release must not reach the desktop either
    reader_->key(1, KEY_Q, 1);
    reader_->key(1, KEY_SPACE, 0);
    reader_->key(1, KEY_W, 1);
    loop_.advance(InputDeviceTap::stallLimit - Nanoseconds(1));
    reader_->tick();
    EXPECT_TRUE(written_.empty());
    EXPECT_TRUE(handle_->isEnabled());

    loop_.advance(Nanoseconds(1));
    reader_->tick();
    EXPECT_EQ(written_, (Writes{{KEY_Q, 1}, {KEY_W, 1}, {KEY_Q, 0}, {KEY_W, 0}}));
    EXPECT_TRUE(reader_->grabbed.empty());
    EXPECT_FALSE(handle_->isEnabled());

    listener_.seen.clear();
    loop_.run();
    ASSERT_EQ(listener_.seen.size(), 1u); // the keys let through are not decided again
    EXPECT_EQ(listener_.seen[0].type, TapEventType::tapDisabledByTimeout);

    // What the desktop sees while the tap is off is not the tap's business; re-arming grabs again.
    reader_->press(1, KEY_E);
    loop_.run();
    EXPECT_EQ(listener_.seen.size(), 1u);
    handle_->setEnabled(true);
    EXPECT_EQ(reader_->grabbed, std::set<InputDeviceId>{1});
    reader_->press(1, KEY_E);
    loop_.run();
    EXPECT_EQ(written_.back(), (std::pair<int, int>{KEY_E, 0}));
}

TEST_F(InputDeviceTapTest, AnAnswerThatComesAfterTheWatchdogLetTheKeyThroughIsDropped) {
    tap_->setCapsLockRemapped(true);
    install();
    reader_->key(1, KEY_CAPSLOCK, 1);
    loop_.run();
    // The listener hangs over the next key while the reader's thread notices.
    listener_.during = [this] {
        listener_.during = nullptr;
        loop_.advance(InputDeviceTap::stallLimit);
        reader_->tick();
    };
    reader_->key(1, KEY_H, 1);
    loop_.run();
    EXPECT_EQ(written_, (Writes{{KEY_H, 1}, {KEY_H, 0}})); // once, plain, and released
}

TEST_F(InputDeviceTapTest, KeyboardsPluggedInLaterAreGrabbedAndOnesUnpluggedLeaveNoKeyDown) {
    tap_->setCapsLockRemapped(true);
    install();
    reader_->plug(2, "USB keyboard");
    EXPECT_EQ(reader_->grabbed, (std::set<InputDeviceId>{1, 2}));
    reader_->key(2, KEY_CAPSLOCK, 1);
    reader_->key(2, KEY_X, 1);
    reader_->unplug(2);
    reader_->press(1, KEY_Y);
    loop_.run();
    EXPECT_EQ(written_, (Writes{{KEY_LEFTCTRL, 1},
                                {KEY_LEFTALT, 1},
                                {KEY_LEFTSHIFT, 1},
                                {KEY_LEFTMETA, 1},
                                {KEY_X, 1},
                                {KEY_X, 0},
                                {KEY_LEFTCTRL, 0},
                                {KEY_LEFTALT, 0},
                                {KEY_LEFTSHIFT, 0},
                                {KEY_LEFTMETA, 0},
                                {KEY_Y, 1},
                                {KEY_Y, 0}}));
    EXPECT_FALSE(listener_.hyperDown); // the listener heard the Hyper key's release too
}

TEST_F(InputDeviceTapTest, AKeyboardIsGrabbedOnlyOnceNoKeyIsHeldOnIt) {
    reader_->keysDown = {1};
    install();
    EXPECT_TRUE(reader_->grabbed.empty());
    reader_->key(1, KEY_ENTER, 0); // the release of the key that started the program reaches the desktop
    EXPECT_TRUE(reader_->grabbed.empty());
    reader_->keysDown.clear();
    reader_->key(1, KEY_ENTER, 0);
    EXPECT_EQ(reader_->grabbed, std::set<InputDeviceId>{1});
    loop_.run();
    EXPECT_TRUE(written_.empty());
}

TEST_F(InputDeviceTapTest, RemovingTheTapReleasesEveryKeyItHoldsDownAndEveryGrab) {
    tap_->setCapsLockRemapped(true);
    install();
    reader_->key(1, KEY_CAPSLOCK, 1);
    reader_->key(1, KEY_A, 1);
    loop_.run();
    written_.clear();
    handle_.reset();
    EXPECT_EQ(
        written_,
        (Writes{{KEY_LEFTCTRL, 0}, {KEY_A, 0}, {KEY_LEFTSHIFT, 0}, {KEY_LEFTALT, 0}, {KEY_LEFTMETA, 0}}));
    EXPECT_TRUE(reader_->grabbed.empty());
    EXPECT_EQ(reader_->stops, 1);
}

TEST_F(InputDeviceTapTest, AKeyboardAnotherProgramHoldsIsLeftAloneAndUnreadableDevicesRefuseTheTap) {
    reader_->refused = {1};
    install();
    EXPECT_TRUE(reader_->grabbed.empty());
    reader_->press(1, KEY_A);
    loop_.run();
    EXPECT_TRUE(listener_.seen.empty());
    EXPECT_TRUE(written_.empty());
    handle_.reset();

    reader_->unreadable = true;
    std::string reason;
    EXPECT_FALSE(tap_->create([](const TapEvent&) { return TapDecision{}; }, &reason));
    EXPECT_EQ(reason, InputDeviceTap::unreadable);
}

TEST_F(InputDeviceTapTest, CapsLockIsSetByAPressOfTheVirtualKeyboardOnlyWhenItsLightTellsTheState) {
    install();
    EXPECT_FALSE(tap_->setCapsLockState(false)); // the desktop has not lit or darkened the light yet
    keyboard_->light = true;
    EXPECT_TRUE(tap_->setCapsLockState(false));
    EXPECT_EQ(written_, (Writes{{KEY_CAPSLOCK, 1}, {KEY_CAPSLOCK, 0}}));
    keyboard_->light = false;
    EXPECT_TRUE(tap_->setCapsLockState(false));
    EXPECT_EQ(written_.size(), 2u); // already off: nothing pressed
}

TEST_F(InputDeviceTapTest, PointersAreWatchedForTheirPressesAndNeverTakenOrWritten) {
    install();
    reader_->plug(5, "USB mouse", InputDeviceKind::pointer);
    EXPECT_EQ(reader_->grabbed, std::set<InputDeviceId>{1});
    reader_->key(1, KEY_RIGHTMETA, 1);
    reader_->key(5, BTN_LEFT, 1);
    reader_->key(5, BTN_LEFT, 0);
    reader_->key(5, BTN_RIGHT, 1);
    reader_->key(1, KEY_RIGHTMETA, 0);
    loop_.run();
    ASSERT_EQ(listener_.seen.size(), 4u);
    EXPECT_EQ(listener_.seen[1].type, TapEventType::leftMouseDown);
    EXPECT_EQ(listener_.seen[1].flags, ModifierFlag::command | DeviceModifier::rightCommand);
    EXPECT_EQ(listener_.seen[2].type, TapEventType::rightMouseDown);
    EXPECT_EQ(written_, (Writes{{KEY_RIGHTMETA, 1}, {KEY_RIGHTMETA, 0}})); // the clicks went by themselves
}
