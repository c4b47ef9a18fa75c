#include "Hotkey/HotkeyManager.hpp"
#include "Hotkey/Permissions.hpp"

#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

using namespace velto;

TEST(HotkeyManagerTest, CreatingInstallsNothing) {
    SimPlatform sim;
    HotkeyManager manager;
    EXPECT_EQ(sim.eventTap().createCount, 0);
    EXPECT_FALSE(manager.isTapRunning());
}

TEST(HotkeyManagerTest, ConfigureRestartsOnlyOnChangeOrAStoppedTap) {
    SimPlatform sim;
    HotkeyManager manager;
    KeyCombo combo(49, ModifierFlag::option);
    manager.configure(Activation::rightCommand, combo, std::nullopt, false, false);
    EXPECT_EQ(manager.startCount(), 1);
    EXPECT_TRUE(manager.isTapRunning());
    manager.configure(Activation::rightCommand, combo, std::nullopt, false, false);
    EXPECT_EQ(manager.startCount(), 1);
    manager.configure(Activation::rightCommand, combo, std::nullopt, true, false);
    EXPECT_EQ(manager.startCount(), 2);
    // A tap the system disabled and that would not re-arm: unchanged values try again.
    sim.eventTap().refusesReenable = true;
    sim.eventTap().disableByTimeout();
    sim.eventTap().refusesReenable = false;
    manager.configure(Activation::rightCommand, combo, std::nullopt, true, false);
    EXPECT_EQ(manager.startCount(), 3);
}

TEST(HotkeyManagerTest, HealthTable) {
    struct Case {
        const char* name;
        bool tapRefused;
        bool trusted;
        InputMonitoringAccess inputMonitoring;
        Activation activation;
        HotkeyManager::Health expected;
    };
    using H = HotkeyManager::Health;
    const Case cases[] = {
        {"tap runs, modifier trigger", false, true, InputMonitoringAccess::denied, Activation::rightOption,
         H::healthy},
        {"tap runs, Caps Lock without input monitoring", false, true, InputMonitoringAccess::denied,
         Activation::capsLock, H::needsPermission},
        {"tap runs, combination without input monitoring", false, true, InputMonitoringAccess::unknown,
         Activation::keyCombo, H::needsPermission},
        {"tap runs, combination with input monitoring", false, true, InputMonitoringAccess::granted,
         Activation::keyCombo, H::healthy},
        {"no tap, trusted: a stale grant", true, true, InputMonitoringAccess::granted,
         Activation::rightCommand, H::staleGrant},
        {"no tap, not trusted", true, false, InputMonitoringAccess::granted, Activation::rightCommand,
         H::needsPermission},
    };
    for (const auto& c : cases) {
        SimPlatform sim;
        if (c.tapRefused) {
            sim.eventTap().refusal = "refused";
        }
        sim.accessibility().setTrusted(c.trusted);
        sim.inputMonitoring().accessValue = c.inputMonitoring;
        HotkeyManager manager;
        manager.configure(c.activation, KeyCombo(49, ModifierFlag::option), std::nullopt, false, false);
        EXPECT_EQ(manager.health(), c.expected) << c.name;
        EXPECT_EQ(manager.isAccessibilityTrusted.get(), c.trusted) << c.name;
        EXPECT_EQ(manager.lastFailure(), c.tapRefused ? "refused" : "") << c.name;
    }
}

TEST(PermissionsTest, PanesOpenTheirPrivacySettings) {
    SimPlatform sim;
    EXPECT_EQ(Permissions::rawValue(Permissions::SettingsPane::accessibility), "Privacy_Accessibility");
    EXPECT_EQ(Permissions::rawValue(Permissions::SettingsPane::inputMonitoring), "Privacy_ListenEvent");
    sim.workspace().setApplicationPath(Permissions::settingsApplicationIdentifier, "/System/Settings.app");
    Permissions::openSettings(Permissions::SettingsPane::inputMonitoring);
    EXPECT_EQ(sim.workspace().openedURLs,
              (std::vector<std::string>{
                  "x-apple.systempreferences:com.apple.preference.security?Privacy_ListenEvent"}));
}

// A tap that sees keys only after the applications do must take beforehand exactly what the listener
// swallows, and hear of every change before its next tap is made.
TEST(HotkeyManagerTest, TellsTheTapWhatItWillSwallow) {
    using namespace ModifierFlag;
    struct Case {
        const char* name;
        Activation activation;
        std::optional<KeyCombo> glyphCombo;
        bool hyper;
        bool commandTab;
        TapSwallowedKeys expected;
    };
    const KeyCombo launch(49, option);
    const KeyCombo glyphs(14, command | control);
    const Case cases[] = {
        {"a modifier tap swallows nothing", Activation::rightCommand, std::nullopt, false, false, {}},
        {"the launch combination", Activation::keyCombo, std::nullopt, false, false, {{{49, option}}, false}},
        {"the glyph combination with a modifier tap",
         Activation::rightOption,
         glyphs,
         false,
         false,
         {{{14, command | control}}, false}},
        {"both combinations",
         Activation::keyCombo,
         glyphs,
         false,
         false,
         {{{14, command | control}, {49, option}}, false}},
        {"Caps Lock with any modifiers",
         Activation::capsLock,
         std::nullopt,
         false,
         false,
         {{{57, std::nullopt}}, false}},
        {"the Hyper key in place of Caps Lock",
         Activation::capsLock,
         std::nullopt,
         true,
         false,
         {{{79, std::nullopt}}, false}},
        {"the Hyper key with another trigger",
         Activation::rightControl,
         std::nullopt,
         true,
         false,
         {{{79, std::nullopt}}, false}},
        {"Command-Tab and its switch",
         Activation::rightCommand,
         std::nullopt,
         false,
         true,
         {{{48, command}, {48, command | shift}}, true}},
    };
    for (const auto& c : cases) {
        SimPlatform sim;
        HotkeyManager manager;
        manager.configure(c.activation, launch, c.glyphCombo, c.hyper, c.commandTab);
        EXPECT_EQ(sim.eventTap().swallowedKeys, c.expected) << c.name;
        EXPECT_EQ(sim.eventTap().createCount, 1) << c.name;
    }

    SimPlatform sim;
    HotkeyManager manager;
    manager.configure(Activation::keyCombo, launch, std::nullopt, false, false);
    manager.configure(Activation::keyCombo, KeyCombo(40, command), std::nullopt, false, false);
    EXPECT_EQ(sim.eventTap().swallowedKeys, (TapSwallowedKeys{{{40, command}}, false}));
}
