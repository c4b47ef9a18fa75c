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
