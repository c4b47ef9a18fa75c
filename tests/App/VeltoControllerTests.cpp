#include "App/VeltoController.hpp"

#include "ControllerTestSupport.hpp"
#include "Index/ItemSourceTesting.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <thread>

using namespace velto;

namespace {

LaunchItem item(std::string id, std::string title, LaunchItem::Kind kind = LaunchItem::Kind::application) {
    LaunchItem i;
    i.id = std::move(id);
    i.title = std::move(title);
    i.kind = kind;
    return i;
}

class ControllerTest : public ::testing::Test {
protected:
    SimPlatform sim;
    PanelRecorder recorder;
    FakeLauncherPanel*& panel = recorder.panel;
    int& panelsMade = recorder.made;
    std::function<void()>& resignKey = recorder.resignKey;
    std::function<void(const PanelPlacement&)>& placementChanged = recorder.placementChanged;
    std::unique_ptr<VeltoController> controller;

    void SetUp() override {
        // Quiet defaults for the tests: no system sources unless a test switches them on.
        sim.userDefaults().set("includesSystemCommands", false);
        sim.userDefaults().set("includesMenuItems", false);
        make();
    }

    void make() {
        Neighbours neighbours;
        recorder.install(neighbours);
        controller = std::make_unique<VeltoController>(VeltoController::Components{}, std::move(neighbours));
    }

    void setApps(std::vector<LaunchItem> apps) {
        ItemSourceTesting::setItems(controller->indexer(), std::move(apps));
    }

    std::vector<std::string> ids() const { return resultIds(*controller); }
};

} // namespace

TEST_F(ControllerTest, CreatingStartsNothing) {
    EXPECT_EQ(sim.eventTap().createCount, 0);
    EXPECT_TRUE(sim.directoryWatcher().watchedPaths().empty());
    EXPECT_EQ(sim.localEventMonitors().monitorCount(), 0u);
    EXPECT_EQ(sim.simRunner(RunnerKind::userInitiated).postedCount(), 0u);
    EXPECT_EQ(sim.simRunner(RunnerKind::shell).postedCount(), 0u);
}

TEST_F(ControllerTest, QueryRuleRefreshesOnceOnChangeAndNeverForTheSameText) {
    setApps({item("app:/Applications/Safari.app", "Safari")});
    // Every refresh builds the query's answers anew, so the rows' observers hear of each one: the count
    // below is the number of refreshes (the explicit refresh at the end proves the count can move).
    int refreshes = 0;
    auto sub = controller->results().subscribe([&](const auto&) { ++refreshes; });
    controller->setQuery("saf");
    EXPECT_EQ(ids(), (std::vector<std::string>{"app:/Applications/Safari.app", "search:saf"}));
    EXPECT_EQ(refreshes, 1);
    controller->setQuery("saf");
    EXPECT_EQ(refreshes, 1);
    controller->refresh();
    EXPECT_EQ(refreshes, 2);
}

TEST_F(ControllerTest, CompactModeListsNothingForABlankQuery) {
    setApps({item("app:/A.app", "Alpha")});
    controller->usage().record("app:/A.app", "alpha");
    controller->settings().startsCompact.set(true);
    controller->setQuery("   ");
    EXPECT_TRUE(controller->results().get().empty());
    EXPECT_EQ(controller->selection().get(), 0);
    controller->setQuery("a");
    EXPECT_FALSE(controller->results().get().empty());

    controller->settings().startsCompact.set(false);
    controller->setQuery("");
    EXPECT_EQ(ids(), (std::vector<std::string>{"app:/A.app"})); // the recently used
}

TEST_F(ControllerTest, RoutingByPrefix) {
    setApps({item("app:/W.app", "W\"eird")});
    struct Case {
        std::string query;
        const char* route; // "windows", "glyphs" or "ordinary"
    };
    const Case cases[] = {
        {"w\"report", "windows"},
        {"w\xE2\x80\x9C", "windows"},
        {"w\xE2\x80\x9Dx", "windows"},
        {"W\"report", "ordinary"},
        {":", "glyphs"},
        {":   ", "glyphs"},
        {":smile", "glyphs"},
        {": smile", "glyphs"},
        {"emoji smile", "glyphs"},
        {"key cmd", "glyphs"},
        {"emoji", "ordinary"},
        {"keys x", "ordinary"},
    };
    for (const auto& c : cases) {
        controller->setQuery(c.query);
        const auto& rows = controller->results().get();
        std::string route = "ordinary";
        if (c.query.rfind("w", 0) == 0 && rows.empty()) {
            route = "windows"; // no windows are open: the window search lists nothing, not even a web search
        } else if (!rows.empty() && rows.front().id().rfind("glyph:", 0) == 0) {
            route = "glyphs";
        }
        EXPECT_EQ(route, c.route) << c.query;
    }
}

TEST_F(ControllerTest, BrowsableGlyphsForAPrefixAlone) {
    controller->setQuery(":");
    EXPECT_EQ(controller->results().get().size(), 60u);
    for (const auto& r : controller->results().get()) {
        EXPECT_EQ(r.id().rfind("glyph:", 0), 0u);
    }
}

TEST_F(ControllerTest, CatalogueOrderAndSourceSwitches) {
    setApps({item("app:/A.app", "A")});
    ItemSourceTesting::setItems(controller->shortcuts(),
                                {item("shortcut:x", "X", LaunchItem::Kind::command)});
    ItemSourceTesting::setItems(controller->panes(),
                                {item("pane:com.example.pane", "Pane", LaunchItem::Kind::command)});
    auto idsOf = [](const std::vector<LaunchItem>& items) {
        std::vector<std::string> list;
        for (const auto& i : items) {
            list.push_back(i.id);
        }
        return list;
    };
    controller->settings().includesSettingsPanes.set(true);
    EXPECT_EQ(idsOf(controller->catalogue()),
              (std::vector<std::string>{"app:/A.app", "cmd:velto-update", "cmd:velto-changelog", "shortcut:x",
                                        "pane:com.example.pane"}));
    controller->settings().includesShortcuts.set(false);
    controller->settings().includesSettingsPanes.set(false);
    EXPECT_EQ(idsOf(controller->catalogue()),
              (std::vector<std::string>{"app:/A.app", "cmd:velto-update", "cmd:velto-changelog"}));
    // Whatever the switches say, everything that can exist is prunable.
    auto prunable = controller->prunableIDs();
    EXPECT_TRUE(prunable.count("shortcut:x"));
    EXPECT_TRUE(prunable.count("pane:com.example.pane"));
    EXPECT_TRUE(prunable.count("cmd:velto-update"));
}

TEST_F(ControllerTest, SelectionClamp) {
    std::vector<LaunchItem> apps;
    for (int i = 0; i < 8; ++i) {
        apps.push_back(item("app:/x" + std::to_string(i), "xa" + std::to_string(i)));
    }
    setApps(apps);
    controller->setQuery("xa");
    controller->select(5);
    controller->setQuery("xa1"); // one app and the web search
    EXPECT_EQ(controller->selection().get(), 1);
    controller->select(0);
    controller->setQuery("xa");
    EXPECT_EQ(controller->selection().get(), 0);
    controller->settings().startsCompact.set(true);
    controller->select(2);
    controller->setQuery("");
    EXPECT_EQ(controller->selection().get(), 0);
}

TEST_F(ControllerTest, ShowAndHideInTheirOrder) {
    auto frontmost = sim.workspace().makeApp(77, "com.example.editor", "Editor");
    sim.workspace().addRunning(frontmost);
    sim.workspace().setFrontmost(frontmost);
    controller->toggle();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->visible);
    EXPECT_EQ(controller->currentApp().get(), frontmost);
    EXPECT_EQ(controller->presentationToken().get(), 1);
    EXPECT_TRUE(controller->hasSwitcherKeyMonitor());
    controller->show(":");
    EXPECT_EQ(controller->query().get(), ":");
    EXPECT_EQ(controller->presentationToken().get(), 2);
    EXPECT_EQ(panelsMade, 1);

    controller->toggle();
    EXPECT_FALSE(panel->visible);
    EXPECT_EQ(controller->query().get(), "");
    EXPECT_EQ(controller->currentApp().get(), nullptr);
    EXPECT_FALSE(controller->hasSwitcherKeyMonitor());
    EXPECT_EQ(sim.logging().messages("panel"),
              (std::vector<std::string>{"Toggle: showing",
                                        "Toggle: visible at (630.0, 400.0, 600.0, 300.0); hiding"}));
}

TEST_F(ControllerTest, HidingWithAnEmptyQueryDoesNotRefresh) {
    controller->show("");
    int refreshes = 0;
    auto sub = controller->results().subscribe([&](const auto&) { ++refreshes; });
    controller->usage().record("cmd:velto-update", "x"); // would change the blank list if it refreshed
    controller->hide();
    EXPECT_EQ(refreshes, 0);
}

TEST_F(ControllerTest, ThePanelsCallbacksHideAndStoreThePlacement) {
    controller->show("");
    resignKey();
    EXPECT_FALSE(panel->visible);
    placementChanged(PanelPlacement{0.3, 0.4});
    EXPECT_EQ(controller->settings().panelPlacement(), (PanelPlacement{0.3, 0.4}));
}

TEST_F(ControllerTest, RunRecordsHidesLearnsThenActs) {
    std::vector<std::string> order;
    auto safari = item("app:/Applications/Safari.app", "Safari");
    safari.run = [&] { order.push_back("ran, visible=" + std::to_string(panel->visible)); };
    setApps({safari});
    controller->show("");
    controller->setQuery("  safari ");
    controller->runSelection();
    EXPECT_TRUE(order.empty()); // the action waits for the main thread
    EXPECT_FALSE(panel->visible);
    sim.runUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"ran, visible=0"}));
    EXPECT_EQ(controller->queryHistory().entries().front(), "  safari ");
    EXPECT_EQ(controller->usage().records().count("app:/Applications/Safari.app"), 1u);
}

TEST_F(ControllerTest, GlyphPicksAreLearnedUnderTheTextAfterThePrefix) {
    controller->show(":smile");
    ASSERT_FALSE(controller->results().get().empty());
    auto glyph = controller->results().get().front().item;
    controller->run(glyph);
    EXPECT_EQ(controller->queryHistory().entries().front(), ":smile");
    EXPECT_GT(controller->usage().boost(glyph.id, "smile"), controller->usage().boost(glyph.id, "other"));
}

TEST_F(ControllerTest, EphemeralItemsAreNotLearned) {
    controller->show("");
    auto answer = item("calc:2+2", "4", LaunchItem::Kind::calculation);
    answer.isEphemeral = true;
    controller->setQuery("2+2");
    controller->run(answer);
    EXPECT_TRUE(controller->usage().records().empty());
    EXPECT_EQ(controller->queryHistory().entries().front(), "2+2");
}

TEST_F(ControllerTest, RunSelectionAndRevealWithNothingSelectableKeepTheLauncherOpen) {
    controller->show("");
    controller->settings().startsCompact.set(true);
    controller->refresh();
    controller->runSelection();
    controller->revealSelection();
    EXPECT_TRUE(panel->visible);

    auto command = item("cmd:lock", "Lock Screen", LaunchItem::Kind::command);
    auto app = item("app:/Applications/Safari.app", "Safari");
    app.revealURL = "/Applications/Safari.app";
    setApps({app});
    ItemSourceTesting::setItems(controller->shortcuts(), {command});
    controller->settings().startsCompact.set(false);
    controller->setQuery("lock screen");
    controller->revealSelection(); // a command has no file
    EXPECT_TRUE(panel->visible);
    controller->setQuery("safari");
    controller->revealSelection();
    EXPECT_FALSE(panel->visible);
    EXPECT_EQ(sim.workspace().revealed,
              (std::vector<std::vector<std::string>>{{"/Applications/Safari.app"}}));
}

TEST_F(ControllerTest, SelectionWrapsBothWays) {
    setApps({item("app:/1", "ab1"), item("app:/2", "ab2")});
    controller->setQuery("ab"); // two apps and the web search
    ASSERT_EQ(controller->results().get().size(), 3u);
    controller->select(2);
    controller->moveSelection(1);
    EXPECT_EQ(controller->selection().get(), 0);
    controller->moveSelection(-1);
    EXPECT_EQ(controller->selection().get(), 2);
    controller->select(-1);
    controller->select(3);
    EXPECT_EQ(controller->selection().get(), 2);
}

TEST_F(ControllerTest, HistoryRecallKeepsTheDraft) {
    controller->queryHistory().record("a");
    controller->queryHistory().record("b"); // newest first: b, a
    controller->show("");
    controller->setQuery("x");
    controller->recallOlder();
    EXPECT_EQ(controller->query().get(), "b");
    EXPECT_EQ(controller->draftQuery(), "x");
    controller->recallOlder();
    EXPECT_EQ(controller->query().get(), "a");
    controller->recallOlder(); // past the oldest: nothing
    EXPECT_EQ(controller->query().get(), "a");
    EXPECT_EQ(controller->historyCursor(), std::optional<int>(1));
    controller->recallNewer();
    EXPECT_EQ(controller->query().get(), "b");
    controller->recallNewer();
    EXPECT_EQ(controller->query().get(), "x");
    EXPECT_EQ(controller->historyCursor(), std::nullopt);

    controller->recallOlder();
    controller->setQuery("by"); // typing ends the stepping
    EXPECT_EQ(controller->historyCursor(), std::nullopt);
    controller->recallOlder();
    EXPECT_EQ(controller->query().get(), "b");
    EXPECT_EQ(controller->draftQuery(), "by");
}

TEST_F(ControllerTest, EmptyHistoryRecallsNothing) {
    controller->setQuery("x");
    controller->recallOlder();
    EXPECT_EQ(controller->query().get(), "x");
    EXPECT_EQ(controller->draftQuery(), "");
}

TEST_F(ControllerTest, InlineCompletion) {
    setApps({item("app:/Applications/Safari.app", "Safari")});
    controller->setQuery("saf");
    EXPECT_EQ(controller->inlineCompletion(), "ari");
    controller->setQuery("SAF");
    EXPECT_EQ(controller->inlineCompletion(), "ari");
    controller->select(1);
    EXPECT_EQ(controller->inlineCompletion(), "");
    controller->setQuery("safari");
    EXPECT_EQ(controller->inlineCompletion(), "");
    controller->setQuery("sf");
    EXPECT_EQ(controller->inlineCompletion(), "");
    controller->setQuery("saf");
    controller->select(0); // a new query keeps the selected index; completion needs the first row
    controller->acceptCompletion();
    EXPECT_EQ(controller->query().get(), "safari");
}

TEST_F(ControllerTest, OptionDigitSwitchesToTheNumberedApplication) {
    auto& ws = sim.workspace();
    auto a =
        ws.makeApp(1, "com.example.a", "A", ActivationPolicy::regular, std::nullopt, "/Applications/A.app");
    auto b = ws.makeApp(2, "com.example.b", "B");
    auto c = ws.makeApp(3, "com.example.c", "C");
    for (const auto& app : {a, b, c}) {
        ws.addRunning(app);
    }
    sim.windowList().windows = std::nullopt;
    controller->appSwitcher().start();
    ws.activateApp(c);
    ws.activateApp(b);
    ws.activateApp(a); // order A, B, C; C frontmost below
    ws.setFrontmost(c);
    controller->settings().showsAppSwitcher.set(true);

    struct Case {
        std::uint16_t keyCode;
        std::uint64_t flags;
        bool inPanel;
        bool handled;
    };
    const Case cases[] = {
        {18, ModifierFlag::option, true, true},                          // Option-1: A
        {19, ModifierFlag::option | ModifierFlag::capsLock, true, true}, // Caps Lock does not matter
        {20, ModifierFlag::option, true, false},                         // Option-3: C is current
        {21, ModifierFlag::option, true, false},                         // no fourth
        {18, ModifierFlag::option | ModifierFlag::shift, true, false},   // Option-Shift passes
        {18, ModifierFlag::option, false, false},                        // another window
        {83, ModifierFlag::option, true, false},                         // a keypad digit
    };
    for (const auto& c2 : cases) {
        controller->show("");
        ASSERT_EQ(controller->switcherApps().get().size(), 3u);
        ws.openedApplications.clear();
        ws.activated.clear();
        bool handled = sim.localEventMonitors().dispatch({c2.keyCode, c2.flags, c2.inPanel});
        EXPECT_EQ(handled, c2.handled) << c2.keyCode;
        EXPECT_EQ(panel->visible, !c2.handled) << c2.keyCode;
        if (c2.handled && c2.keyCode == 18) {
            // A has a bundle, but its running instance is brought forward rather than the bundle opened.
            EXPECT_TRUE(ws.openedApplications.empty());
            ASSERT_EQ(ws.activated.size(), 1u);
            EXPECT_EQ(ws.activated[0], a);
        }
        if (c2.handled && c2.keyCode == 19) {
            ASSERT_EQ(ws.activated.size(), 1u); // B has no bundle: activated
            EXPECT_EQ(ws.activated[0], b);
        }
        controller->hide();
    }

    controller->settings().showsAppSwitcher.set(false);
    controller->show("");
    EXPECT_FALSE(sim.localEventMonitors().dispatch({18, ModifierFlag::option, true}));
}

TEST_F(ControllerTest, DraggingStoresThePlacementAndResetMovesAVisiblePanel) {
    controller->beginPanelDrag(); // no panel yet: nothing
    EXPECT_FALSE(controller->updatePanelDrag());
    controller->show("");
    sim.screens().mouse = Point{100, 200};
    controller->beginPanelDrag();
    EXPECT_EQ(panel->dragStartOrigin, std::optional<Point>(Point{630, 400}));
    EXPECT_EQ(panel->dragStartPointer, std::optional<Point>(Point{100, 200}));
    panel->snapped = true;
    EXPECT_TRUE(controller->updatePanelDrag());
    panel->placementValue = PanelPlacement{0.7, 0.1};
    controller->endPanelDrag();
    EXPECT_EQ(panel->dragStartOrigin, std::nullopt);
    EXPECT_EQ(controller->settings().panelPlacement(), (PanelPlacement{0.7, 0.1}));
    controller->hide();
    controller->show("");
    EXPECT_EQ(panel->shownPlacements.back(), (PanelPlacement{0.7, 0.1}));

    controller->resetPanelPlacement();
    EXPECT_EQ(panel->shownPlacements.back(), PanelPlacement{});
    controller->hide();
    auto shows = panel->shownPlacements.size();
    controller->resetPanelPlacement();
    EXPECT_EQ(panel->shownPlacements.size(), shows);
}

TEST_F(ControllerTest, WiredCallbacks) {
    controller->hotkey().onActivateGlyphPicker();
    EXPECT_EQ(controller->query().get(), ":");
    controller->hotkey().onActivate(); // visible: hides
    EXPECT_FALSE(panel->visible);
    controller->commandTab().handle({HotkeyManager::CommandTabEvent::Type::searchWindows});
    EXPECT_FALSE(panel->visible); // shown from a task, not at once
    sim.runUntilIdle();
    EXPECT_TRUE(panel->visible);
    EXPECT_EQ(controller->query().get(), "w\"");
    controller->commandTab().handle({HotkeyManager::CommandTabEvent::Type::advance, 1});
    EXPECT_FALSE(panel->visible); // switching began: the launcher hides

    ScriptCommand withKeyword;
    withKeyword.keyword = "note";
    controller->scripts().onNeedsArgument(withKeyword);
    EXPECT_EQ(controller->query().get(), "note ");
    controller->hide();
    controller->scripts().onNeedsArgument(ScriptCommand{});
    EXPECT_FALSE(panel->visible);
}

TEST_F(ControllerTest, ActivationIsIgnoredWhileTheSetupWindowIsKey) {
    Neighbours neighbours;
    neighbours.isSetupWindowKey = [] { return true; };
    VeltoController guarded(VeltoController::Components{}, neighbours);
    guarded.hotkey().onActivate();
    EXPECT_EQ(guarded.presentationToken().get(), 0);
}

TEST_F(ControllerTest, ASourceChangeWhileHiddenRefreshesTheEmptyQuery) {
    controller->usage().record("app:/B.app", "b");
    setApps({item("app:/B.app", "B")});
    controller->indexer().onIndexChanged();
    EXPECT_EQ(ids(), (std::vector<std::string>{"app:/B.app"}));
}

TEST_F(ControllerTest, ARefreshWithTheSameRowsRunsWhatTheRowsDoNow) {
    controller->settings().urlAliases.set({URLAlias("gh", "https://example.com/old")});
    controller->setQuery("gh");
    ASSERT_EQ(ids().front(), "alias:gh");
    controller->settings().urlAliases.set({URLAlias("gh", "https://example.com/new")});
    int told = 0;
    auto sub = controller->results().subscribe([&](const auto&) { ++told; });
    controller->refresh(); // the same ids and scores as before
    EXPECT_EQ(told, 1);    // the rows' observers draw the new rows
    EXPECT_EQ(controller->results().get().front().item.subtitle,
              std::optional<std::string>("https://example.com/new"));
    controller->runSelection();
    sim.runUntilIdle();
    EXPECT_EQ(sim.workspace().openedURLs, (std::vector<std::string>{"https://example.com/new"}));
}

TEST_F(ControllerTest, StepsThroughAHistoryClearedOrShortenedMeanwhileGoNewerSafely) {
    for (int kept : {0, 1}) {
        controller->hide();
        controller->queryHistory().clear();
        for (const char* text : {"a", "b", "c"}) {
            controller->queryHistory().record(text); // newest first: c, b, a
        }
        controller->show("");
        controller->setQuery("x");
        controller->recallOlder();
        controller->recallOlder();
        controller->recallOlder(); // at "a", cursor 2
        ASSERT_EQ(controller->query().get(), "a");
        controller->queryHistory().clear();
        if (kept == 1) {
            controller->queryHistory().record("d");
        }
        controller->recallNewer();
        if (kept == 0) {
            // Nothing newer is left: back to the typed text, the stepping ended.
            EXPECT_EQ(controller->query().get(), "x");
            EXPECT_EQ(controller->historyCursor(), std::nullopt);
        } else {
            EXPECT_EQ(controller->query().get(), "d");
            EXPECT_EQ(controller->historyCursor(), std::optional<int>(0));
            controller->recallNewer();
            EXPECT_EQ(controller->query().get(), "x");
        }
    }
}

#if !defined(NDEBUG) || defined(VELTO_SEQUENCE_CHECKS)
TEST_F(ControllerTest, OperationsFromAnotherThreadStopTheProcess) {
    EXPECT_DEATH(
        {
            std::thread other([&] { controller->setQuery("x"); });
            other.join();
        },
        "setQuery called off its owning thread");
}
#endif
