#include "Settings/ShortcutRecorderModel.hpp"

#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace velto;

namespace {

constexpr std::uintptr_t settingsWindow = 0x5e77;
constexpr std::uintptr_t launcherWindow = 0x1a0c;
constexpr std::uint64_t command = ModifierFlag::command;
constexpr std::uint64_t option = ModifierFlag::option;
constexpr std::uint64_t shift = ModifierFlag::shift;
constexpr std::uint64_t capsLock = ModifierFlag::capsLock;

// A combination the recorder's owner keeps, and every write it was handed.
struct Owner {
    std::optional<KeyCombo> combo = KeyCombo(49, option);
    std::vector<std::optional<KeyCombo>> writes;

    ShortcutRecorderModel::Read read() {
        return [this] { return combo; };
    }
    ShortcutRecorderModel::Write write() {
        return [this](std::optional<KeyCombo> value) {
            writes.push_back(value);
            combo = value;
        };
    }
};

LocalKeyEvent press(std::uint16_t keyCode, std::uint64_t flags, std::uintptr_t window = settingsWindow) {
    LocalKeyEvent event;
    event.keyCode = keyCode;
    event.modifierFlags = flags;
    event.window = window;
    return event;
}

} // namespace

TEST(ShortcutRecorderModelTest, OnePressWhileRecording) {
    struct Case {
        const char* name;
        LocalKeyEvent event;
        bool swallowed;
        std::optional<KeyCombo> written; // none: nothing written
        bool recordingAfter;
        std::optional<std::string> hintAfter;
    };
    const Case cases[] = {
        {"a letter alone is refused", press(40, 0), true, std::nullopt, true, "Add ⌘, ⌥ or ⌃"},
        {"Shift and a letter is refused", press(40, shift), true, std::nullopt, true, "Add ⌘, ⌥ or ⌃"},
        {"Escape alone cancels", press(53, 0), true, std::nullopt, false, std::nullopt},
        {"Shift-Escape is refused, not a cancel", press(53, shift), true, std::nullopt, true,
         "Add ⌘, ⌥ or ⌃"},
        {"Escape under Caps Lock is refused", press(53, capsLock), true, std::nullopt, true, "Add ⌘, ⌥ or ⌃"},
        {"Command-Escape becomes the combination", press(53, command), true, KeyCombo(53, command), false,
         std::nullopt},
        {"Command-K is accepted", press(40, command), true, KeyCombo(40, command), false, std::nullopt},
        {"F5 alone is accepted", press(96, 0), true, KeyCombo(96, 0), false, std::nullopt},
        {"the combination already set is written again", press(49, option), true, KeyCombo(49, option), false,
         std::nullopt},
        {"a press aimed at the launcher passes untouched", press(18, command, launcherWindow), false,
         std::nullopt, true, "⎋ to cancel"},
        {"a press in no window passes untouched", press(40, command, 0), false, std::nullopt, true,
         "⎋ to cancel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimPlatform sim;
        Owner owner;
        ShortcutRecorderModel recorder(owner.read(), owner.write(), false, settingsWindow);
        recorder.start();
        ASSERT_TRUE(recorder.isMonitoring());
        EXPECT_EQ(recorder.label(), "Press keys…");
        EXPECT_EQ(sim.localEventMonitors().dispatch(c.event), c.swallowed);
        if (c.written) {
            ASSERT_EQ(owner.writes.size(), 1u);
            EXPECT_EQ(owner.writes[0], c.written);
        } else {
            EXPECT_TRUE(owner.writes.empty());
            EXPECT_EQ(owner.combo, KeyCombo(49, option));
        }
        EXPECT_EQ(recorder.isRecording(), c.recordingAfter);
        EXPECT_EQ(recorder.isMonitoring(), c.recordingAfter);
        EXPECT_EQ(recorder.hint(), c.hintAfter);
        if (!c.recordingAfter) {
            EXPECT_EQ(recorder.label(), owner.combo->displayString());
            // No monitor is left behind: the next press reaches its window.
            EXPECT_FALSE(sim.localEventMonitors().dispatch(press(40, 0)));
        }
    }
}

TEST(ShortcutRecorderModelTest, AnAcceptedPressAfterARefusedOneEndsTheRecording) {
    SimPlatform sim;
    Owner owner;
    ShortcutRecorderModel recorder(owner.read(), owner.write(), false, settingsWindow);
    recorder.start();
    sim.localEventMonitors().dispatch(press(40, 0));
    EXPECT_TRUE(recorder.wasRejected());
    sim.localEventMonitors().dispatch(press(40, command | shift));
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_FALSE(recorder.wasRejected());
    ASSERT_EQ(owner.writes.size(), 1u);
    EXPECT_EQ(owner.writes[0], KeyCombo(40, command | shift));
}

TEST(ShortcutRecorderModelTest, TheButtonTheFocusAndTheOtherRecorderEachStopARecording) {
    SimPlatform sim;
    Owner launch;
    Owner picker;
    ShortcutRecorderModel first(launch.read(), launch.write(), false, settingsWindow);
    ShortcutRecorderModel second(picker.read(), picker.write(), true, settingsWindow);

    first.toggle();
    EXPECT_TRUE(first.isRecording());
    first.toggle(); // the button again: nothing written
    EXPECT_FALSE(first.isRecording());
    EXPECT_TRUE(launch.writes.empty());

    first.start();
    second.start(); // one recording at a time
    EXPECT_FALSE(first.isRecording());
    EXPECT_FALSE(first.isMonitoring());
    EXPECT_TRUE(second.isRecording());
    sim.localEventMonitors().dispatch(press(40, command));
    EXPECT_TRUE(launch.writes.empty());
    ASSERT_EQ(picker.writes.size(), 1u);

    // The settings window loses the focus while recording: the launcher's first Command-digit stays the
    // launcher's.
    first.start();
    first.windowDidResignKey();
    EXPECT_FALSE(first.isRecording());
    EXPECT_FALSE(sim.localEventMonitors().dispatch(press(18, command, launcherWindow)));
    EXPECT_FALSE(sim.localEventMonitors().dispatch(press(18, command, settingsWindow)));
    EXPECT_TRUE(launch.writes.empty());
}

TEST(ShortcutRecorderModelTest, DestroyingARecordingRecorderRemovesItsMonitor) {
    SimPlatform sim;
    Owner owner;
    auto recorder =
        std::make_unique<ShortcutRecorderModel>(owner.read(), owner.write(), false, settingsWindow);
    recorder->start();
    recorder.reset();
    EXPECT_FALSE(sim.localEventMonitors().dispatch(press(40, command)));
    // A recorder made afterwards starts without a stale one to stop.
    ShortcutRecorderModel next(owner.read(), owner.write(), false, settingsWindow);
    next.start();
    EXPECT_TRUE(next.isRecording());
}

TEST(ShortcutRecorderModelTest, ClearIsOfferedOnlyWhenAllowedSetAndIdle) {
    SimPlatform sim;
    struct Case {
        const char* name;
        bool allowsClearing;
        std::optional<KeyCombo> combo;
        bool recording;
        bool showsClear;
    };
    const Case cases[] = {
        {"allowed, set, idle", true, KeyCombo(40, command), false, true},
        {"allowed, set, recording", true, KeyCombo(40, command), true, false},
        {"allowed, unset", true, std::nullopt, false, false},
        {"not allowed", false, KeyCombo(40, command), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Owner owner;
        owner.combo = c.combo;
        ShortcutRecorderModel recorder(owner.read(), owner.write(), c.allowsClearing, settingsWindow);
        if (c.recording) {
            recorder.start();
        }
        EXPECT_EQ(recorder.showsClear(), c.showsClear);
    }
    Owner owner;
    owner.combo = KeyCombo(40, command);
    ShortcutRecorderModel recorder(owner.read(), owner.write(), true, settingsWindow);
    recorder.clear();
    ASSERT_EQ(owner.writes.size(), 1u);
    EXPECT_EQ(owner.writes[0], std::nullopt);
    EXPECT_EQ(recorder.label(), "Not set");
    EXPECT_FALSE(recorder.showsClear());
}
