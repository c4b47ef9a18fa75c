#include "App/AppDelegate.hpp"

#include "Hotkey/HyperKey.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

using namespace velto;
using namespace std::chrono_literals;

namespace {

class AppDelegateTest : public ::testing::Test {
protected:
    SimPlatform sim;
    SimWorkspace& ws = sim.workspace();
    std::chrono::system_clock::time_point launched = std::chrono::system_clock::time_point(1'000'000s);
    RunningApp self = ws.makeApp(4242, "app.velto.Velto", "Velto", ActivationPolicy::accessory, launched);
    int setupWindows = 0;
    std::vector<Permissions::SettingsPane> dragCards;

    void SetUp() override { ws.addRunning(self); }

    std::unique_ptr<AppDelegate> make() {
        Neighbours neighbours;
        neighbours.showSetupWindow = [this](VeltoController&) { ++setupWindows; };
        neighbours.showDragCard = [this](Permissions::SettingsPane pane) { dragCards.push_back(pane); };
        return std::make_unique<AppDelegate>(neighbours);
    }
};

} // namespace

TEST_F(AppDelegateTest, StartUpSequence) {
    auto delegate = make();
    delegate->applicationDidFinishLaunching();
    EXPECT_TRUE(sim.application().isAccessory);
    EXPECT_EQ(sim.eventTap().createCount, 1);
    EXPECT_TRUE(delegate->controller().appSwitcher().isStarted());
    EXPECT_TRUE(sim.mainMenu().inserted.empty()); // added by a task after the sequence
    sim.runUntilIdle();
    ASSERT_EQ(sim.mainMenu().inserted.size(), 1u);
    EXPECT_EQ(setupWindows, 0); // healthy, no re-grant
}

TEST_F(AppDelegateTest, WithoutAnUpdaterCheckingForUpdatesOpensTheReleaseNotes) {
    int changelogs = 0;
    int checks = 0;
    Neighbours neighbours;
    neighbours.showChangelog = [&] { ++changelogs; };
    AppDelegate plain(neighbours);
    plain.applicationDidFinishLaunching();
    ASSERT_TRUE(plain.controller().onCheckForUpdates);
    plain.controller().onCheckForUpdates();
    EXPECT_EQ(changelogs, 1);

    AppDelegate withUpdater(neighbours, [&] { ++checks; });
    withUpdater.applicationDidFinishLaunching();
    withUpdater.controller().onCheckForUpdates();
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(changelogs, 1);
}

TEST_F(AppDelegateTest, EditMenu) {
    struct Case {
        const char* name;
        std::optional<std::vector<std::string>> titles;
        std::optional<std::size_t> insertedAt;
    };
    const Case cases[] = {
        {"after the application menu", std::vector<std::string>{"Velto", "Window"}, 1},
        {"an empty main menu: first", std::vector<std::string>{}, 0},
        {"one already there: none added", std::vector<std::string>{"Velto", "Edit"}, std::nullopt},
        {"a differently written one does not count", std::vector<std::string>{"Velto", "edit"}, 1},
        {"no main menu", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SimPlatform local;
        local.mainMenu().titles = c.titles;
        AppDelegate delegate;
        delegate.applicationDidFinishLaunching();
        local.runUntilIdle();
        const auto& inserted = local.mainMenu().inserted;
        ASSERT_EQ(inserted.size(), c.insertedAt ? 1u : 0u) << c.name;
        if (!c.insertedAt) {
            continue;
        }
        EXPECT_EQ(inserted[0].index, *c.insertedAt) << c.name;
        const auto& menu = inserted[0].menu;
        EXPECT_EQ(menu.title, "Edit");
        std::vector<std::string> titles;
        for (const auto& item : menu.items) {
            titles.push_back(item.isSeparator ? "-" : item.title);
        }
        EXPECT_EQ(titles, (std::vector<std::string>{"Undo", "Redo", "-", "Cut", "Copy", "Paste", "Delete",
                                                    "-", "Select All"}));
        EXPECT_EQ(menu.items[1],
                  (MenuItemSpec{"Redo", "redo:", "z", ModifierFlag::shift | ModifierFlag::command, false}));
        EXPECT_EQ(menu.items[6], (MenuItemSpec{"Delete", "delete:", "", 0, false}));
        EXPECT_EQ(menu.items[8],
                  (MenuItemSpec{"Select All", "selectAll:", "a", ModifierFlag::command, false}));
    }
}

TEST_F(AppDelegateTest, UnhealthyListenerOpensTheSetupWindowAfterAPause) {
    sim.eventTap().refusal = "not trusted";
    sim.accessibility().setTrusted(false);
    auto delegate = make();
    delegate->applicationDidFinishLaunching();
    sim.advance(seconds(0.39));
    EXPECT_EQ(setupWindows, 0);
    sim.advance(seconds(0.01));
    EXPECT_EQ(setupWindows, 1);
    EXPECT_TRUE(dragCards.empty()); // no re-grant flag
}

TEST_F(AppDelegateTest, RegrantFlagIsReadOnceAndRemoved) {
    struct Case {
        bool trusted;
        bool expectsPrompt;
    };
    for (auto c : {Case{true, false}, Case{false, true}}) {
        SimPlatform local;
        local.accessibility().setTrusted(c.trusted);
        local.userDefaults().set(AppDelegate::regrantKey, true);
        // A grant is only reset where the system keeps privacy lists.
        local.workspace().setApplicationPath(Permissions::settingsApplicationIdentifier,
                                             "/System/Settings.app");
        int windows = 0;
        std::vector<Permissions::SettingsPane> cards;
        Neighbours neighbours;
        neighbours.showSetupWindow = [&](VeltoController&) { ++windows; };
        neighbours.showDragCard = [&](Permissions::SettingsPane pane) { cards.push_back(pane); };
        AppDelegate delegate(neighbours);
        delegate.applicationDidFinishLaunching();
        EXPECT_FALSE(local.userDefaults().storedValue(AppDelegate::regrantKey).has_value());
        local.advance(seconds(0.4));
        EXPECT_EQ(windows, 1);
        EXPECT_EQ(local.accessibility().trustRequests() > 0, c.expectsPrompt);
        EXPECT_EQ(cards.size(), c.expectsPrompt ? 1u : 0u);
        bool openedPane = !local.workspace().openedURLs.empty() &&
                          local.workspace().openedURLs.back() ==
                              "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility";
        EXPECT_EQ(openedPane, c.expectsPrompt);
    }
}

TEST_F(AppDelegateTest, OlderInstancesAreAskedToQuitThenForced) {
    auto older = ws.makeApp(100, "app.velto.Velto", "Velto", ActivationPolicy::accessory, launched - 60s);
    auto undated = ws.makeApp(101, "app.velto.Velto", "Velto", ActivationPolicy::accessory, std::nullopt);
    auto same = ws.makeApp(102, "app.velto.Velto", "Velto", ActivationPolicy::accessory, launched);
    auto newer = ws.makeApp(103, "app.velto.Velto", "Velto", ActivationPolicy::accessory, launched + 5s);
    auto unrelated = ws.makeApp(104, "com.example.other", "Velto", ActivationPolicy::regular, launched - 60s);
    for (const auto& app : {older, undated, same, newer, unrelated}) {
        ws.addRunning(app);
    }
    auto delegate = make();
    delegate->applicationDidFinishLaunching();
    EXPECT_EQ(ws.terminated, (std::vector<RunningApp>{older, undated}));
    ws.quitApp(older); // quits in time; the other does not
    sim.advance(seconds(0.74));
    EXPECT_TRUE(ws.forceTerminated.empty());
    sim.advance(seconds(0.01));
    EXPECT_EQ(ws.forceTerminated, (std::vector<RunningApp>{undated}));
}

TEST_F(AppDelegateTest, QuitRemovesAnOwnedRemapOnlyWhenAlone) {
    struct Case {
        bool owned;
        bool otherInstance;
        bool removes;
    };
    for (auto c : {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
        SimPlatform local;
        local.userDefaults().set("ownsHyperMapping", c.owned);
        local.userDefaults().set("capsLockIsHyper", c.owned);
        if (c.otherInstance) {
            local.workspace().addRunning(local.workspace().makeApp(9, "app.velto.Velto", "Velto"));
        }
        local.keyRemapping().current = {{HyperKey::capsLock, HyperKey::f18}, {1, 2}};
        AppDelegate delegate;
        delegate.applicationWillTerminate();
        EXPECT_EQ(local.keyRemapping().writes.size(), c.removes ? 1u : 0u) << c.owned << c.otherInstance;
        if (c.removes) {
            EXPECT_EQ(local.keyRemapping().current, (std::vector<HyperKey::Mapping>{{1, 2}}));
        }
    }
}
