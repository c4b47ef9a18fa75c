#include "Settings/MenuBarMenu.hpp"

#include "App/VeltoController.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velto;

namespace {

// The titles in order, "—" for a separator, shortcuts after a tab.
std::vector<std::string> outline(const MenuBarMenu& menu) {
    std::vector<std::string> lines;
    for (const auto& entry : menu.entries()) {
        if (entry.kind == MenuBarMenu::Entry::Kind::separator) {
            lines.push_back("—");
        } else {
            lines.push_back(entry.shortcut.empty() ? entry.title : entry.title + "\t" + entry.shortcut);
        }
    }
    return lines;
}

const std::vector<std::string> fixedEntries = {"Open Velto",         "—", "Settings…\tCtrl+,",
                                               "Check for Updates…", "—", "Quit Velto\tCtrl+Q"};

std::vector<std::string> join(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

class MenuBarMenuTest : public ::testing::Test {
protected:
    // A listener that started and hears its trigger, unless a test says otherwise.
    MenuBarMenuTest() { controller.configureHotkey(); }

    SimPlatform sim;
    ScriptFailureLog failures;
    VeltoController controller;
    int setupShown = 0;
    int settingsOpened = 0;
    int updateChecks = 0;
    int quits = 0;
    MenuBarMenu menu{controller,
                     failures,
                     {[this] { ++setupShown; }, [this] { ++settingsOpened; }, [this] { ++updateChecks; },
                      [this] { ++quits; }}};

    // The listener in one of its states: healthy, needsPermission (not trusted, no tap) or staleGrant
    // (trusted, but the tap refused).
    void listen(HotkeyManager::Health health) {
        sim.accessibility().setTrusted(health != HotkeyManager::Health::needsPermission);
        if (health != HotkeyManager::Health::healthy) {
            sim.eventTap().refusal = "no tap";
        }
        controller.hotkey().stop();
        controller.configureHotkey();
        ASSERT_EQ(controller.hotkey().health(), health);
    }
};

} // namespace

TEST(MenuBarMenuStateTest, EntriesBadgeAndLabelPerState) {
    struct Case {
        const char* name;
        HotkeyManager::Health health;
        std::vector<std::string> failedScripts;
        std::vector<std::string> entries;
        std::optional<std::string> badge;
        std::string label;
    };
    const Case cases[] = {
        {"healthy, no failures", HotkeyManager::Health::healthy, {}, fixedEntries, std::nullopt, "Velto"},
        {"healthy, one failure",
         HotkeyManager::Health::healthy,
         {"Backup"},
         join({"⚠︎ Backup failed", "Dismiss Script Failures", "—"}, fixedEntries),
         "exclamationmark.circle.fill",
         "Velto — a script failed"},
        {"needs permission, two failures",
         HotkeyManager::Health::needsPermission,
         {"Backup", "Sync"},
         join({"⚠︎ Velto Can't Hear Its Hotkey — Fix…", "—", "⚠︎ Sync failed",
               "⚠︎ Backup failed", "Dismiss Script Failures", "—"},
              fixedEntries),
         "exclamationmark.triangle.fill",
         "Velto — can't hear its hotkey"},
        {"stale grant, no failures",
         HotkeyManager::Health::staleGrant,
         {},
         join({"⚠︎ Velto Can't Hear Its Hotkey — Fix…", "—"}, fixedEntries),
         "exclamationmark.triangle.fill",
         "Velto — can't hear its hotkey"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimPlatform local;
        ScriptFailureLog log;
        VeltoController localController;
        MenuBarMenu localMenu(localController, log, {});
        local.accessibility().setTrusted(c.health != HotkeyManager::Health::needsPermission);
        if (c.health != HotkeyManager::Health::healthy) {
            local.eventTap().refusal = "no tap";
        }
        localController.configureHotkey();
        ASSERT_EQ(localController.hotkey().health(), c.health);
        for (const auto& name : c.failedScripts) {
            log.record(name, name + ".sh", 1, "");
        }
        EXPECT_EQ(outline(localMenu), c.entries);
        EXPECT_EQ(localMenu.badgeSymbol(), c.badge);
        EXPECT_EQ(localMenu.accessibilityLabel(), c.label);
    }
}

TEST_F(MenuBarMenuTest, TheTextsCarryTheirExactCharacters) {
    EXPECT_EQ(std::string(MenuBarMenu::fixTitle),
              "\u26A0\uFE0E Velto Can't Hear Its Hotkey \u2014 Fix\u2026");
    failures.record("Backup", "backup.sh", 1, "");
    EXPECT_EQ(menu.entries().front().title, "\u26A0\uFE0E Backup failed");
}

TEST_F(MenuBarMenuTest, AFailureEntryOpensTheLauncherAndKeepsTheFailure) {
    failures.record("Backup", "backup.sh", 1, "");
    failures.record("Backup", "other/backup.sh", 2, "");
    int told = 0;
    auto subscription = menu.changed.connect([&] { ++told; });
    auto entries = menu.entries();
    // Same names, two entries told apart by the failures' ids.
    ASSERT_EQ(entries[0].title, entries[1].title);
    EXPECT_NE(entries[0].id, entries[1].id);
    menu.activate(entries[1].id);
    EXPECT_EQ(controller.presentationToken().get(), 1); // shown once
    EXPECT_EQ(controller.query().get(), "");
    EXPECT_EQ(failures.failures().size(), 2u);
    EXPECT_EQ(menu.badge(), MenuBarMenu::Badge::scriptFailed);

    menu.activate("dismiss");
    EXPECT_TRUE(failures.failures().empty());
    EXPECT_EQ(menu.badge(), MenuBarMenu::Badge::none);
    EXPECT_EQ(outline(menu), fixedEntries);
    EXPECT_EQ(told, 1);
}

TEST_F(MenuBarMenuTest, EachEntryCallsItsAction) {
    listen(HotkeyManager::Health::needsPermission);
    menu.activate("fix");
    menu.activate("settings");
    menu.activate("updates");
    menu.activate("quit");
    menu.activate("no such entry");
    EXPECT_EQ(setupShown, 1);
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_EQ(updateChecks, 1);
    EXPECT_EQ(quits, 1);
}

TEST_F(MenuBarMenuTest, ARecoveredListenerTellsTheMenu) {
    listen(HotkeyManager::Health::needsPermission);
    int told = 0;
    auto subscription = menu.changed.connect([&] { ++told; });
    sim.accessibility().setTrusted(true);
    sim.eventTap().refusal.reset();
    controller.hotkey().refreshPermissions();
    EXPECT_GT(told, 0);
    EXPECT_EQ(menu.badge(), MenuBarMenu::Badge::none);
    EXPECT_EQ(menu.accessibilityLabel(), "Velto");
}

TEST_F(MenuBarMenuTest, ASuspendedListenerOffersTheSameFix) {
    int told = 0;
    auto subscription = menu.changed.connect([&] { ++told; });
    // Two time-outs within ten seconds switch the listener off.
    sim.eventTap().disableByTimeout();
    sim.advance(seconds(4));
    sim.eventTap().disableByTimeout();
    sim.runUntilIdle();
    ASSERT_EQ(controller.hotkey().health(), HotkeyManager::Health::suspended);
    EXPECT_GT(told, 0);
    EXPECT_EQ(menu.entries().front().title, MenuBarMenu::fixTitle);
    EXPECT_EQ(menu.badgeSymbol(), "exclamationmark.triangle.fill");
    menu.activate(menu.entries().front().id);
    EXPECT_EQ(setupShown, 1);
}
