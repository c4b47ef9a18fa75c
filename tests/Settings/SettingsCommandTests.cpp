#include "Settings/SettingsCommand.hpp"

#include "Platform/Sim/SimPlatform.hpp"
#include "Settings/ShortcutRecorderModel.hpp"

#include <gtest/gtest.h>

using namespace velto;

namespace {

LocalKeyEvent press(std::uint16_t keyCode, std::uint64_t flags) {
    LocalKeyEvent event;
    event.keyCode = keyCode;
    event.modifierFlags = flags;
    event.window = 7;
    return event;
}

} // namespace

TEST(SettingsCommandTest, ControlCommaOpensTheSettingsUnlessARecorderRecords) {
    SimPlatform sim;
    int opened = 0;
    SettingsCommand command([&] { ++opened; });
    auto& monitors = sim.localEventMonitors();

    EXPECT_TRUE(monitors.dispatch(press(43, ModifierFlag::control)));
    EXPECT_FALSE(monitors.dispatch(press(43, ModifierFlag::control | ModifierFlag::shift)));
    EXPECT_FALSE(monitors.dispatch(press(43, 0)));
    EXPECT_FALSE(monitors.dispatch(press(47, ModifierFlag::control)));
    EXPECT_EQ(opened, 1);

    // While a shortcut is recorded, Control-comma is the recorder's to take.
    std::optional<KeyCombo> recorded;
    ShortcutRecorderModel recorder([&] { return recorded; }, [&](std::optional<KeyCombo> c) { recorded = c; },
                                   false, 7);
    recorder.start();
    EXPECT_TRUE(monitors.dispatch(press(43, ModifierFlag::control)));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(recorded, KeyCombo(43, ModifierFlag::control));
}
