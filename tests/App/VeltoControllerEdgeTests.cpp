#include "App/VeltoController.hpp"

#include "Base/Json.hpp"
#include "ControllerTestSupport.hpp"
#include "Hotkey/HyperKey.hpp"
#include "Index/ItemSourceTesting.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include "SimMappingTool.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace velto;

namespace {

using Node = std::shared_ptr<SimAXElement>;

LaunchItem item(std::string id, std::string title, LaunchItem::Kind kind = LaunchItem::Kind::application) {
    LaunchItem i;
    i.id = std::move(id);
    i.title = std::move(title);
    i.kind = kind;
    return i;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

Node titled(int pid, const std::string& title) {
    auto node = std::make_shared<SimAXElement>(pid);
    node->set(AXName::title, AXValue{title});
    return node;
}

Node standardWindow(int pid, const std::string& title) {
    auto node = titled(pid, title);
    node->set(AXName::subrole, AXValue{std::string(AXName::subroleStandardWindow)});
    node->set(AXName::minimized, AXValue{false});
    return node;
}

class ControllerEdgeTest : public ::testing::Test {
protected:
    SimPlatform sim;
    SimWorkspace& ws = sim.workspace();
    PanelRecorder recorder;
    FakeLauncherPanel*& panel = recorder.panel;
    int& panelsMade = recorder.made;
    std::unique_ptr<VeltoController> controller;
    int changelogs = 0;

    void SetUp() override {
        // No system sources unless a test switches them on.
        sim.userDefaults().set("includesSystemCommands", false);
        sim.userDefaults().set("includesMenuItems", false);
        make();
    }

    void make() {
        Neighbours neighbours;
        recorder.install(neighbours);
        neighbours.showChangelog = [this] { ++changelogs; };
        controller = std::make_unique<VeltoController>(VeltoController::Components{}, std::move(neighbours));
    }

    void setApps(std::vector<LaunchItem> apps) {
        ItemSourceTesting::setItems(controller->indexer(), std::move(apps));
    }

    std::vector<std::string> ids() const { return resultIds(*controller); }

    bool hasRowStartingWith(const std::string& prefix) const {
        for (const auto& r : controller->results().get()) {
            if (startsWith(r.id(), prefix)) {
                return true;
            }
        }
        return false;
    }

    // A running application whose standard windows carry these titles.
    RunningApp appWithWindows(int pid, const std::string& name, const std::vector<std::string>& titles) {
        auto app = ws.makeApp(pid, "com.example." + name, name);
        ws.addRunning(app);
        auto element = std::make_shared<SimAXElement>(pid);
        std::vector<AXElement> windows;
        for (const auto& title : titles) {
            windows.push_back(standardWindow(pid, title));
        }
        element->set(AXName::windows, AXValue{windows});
        sim.accessibility().setApplicationElement(pid, element);
        return app;
    }

    // The frontmost editor, with a File menu holding Save (the first menu-bar menu is never walked).
    RunningApp editorWithMenus() {
        const int pid = 501;
        auto editor = ws.makeApp(pid, "com.example.editor", "Editor");
        ws.addRunning(editor);
        ws.setFrontmost(editor);
        auto save = titled(pid, "Save");
        save->set(AXName::enabled, AXValue{true});
        auto fileMenu = std::make_shared<SimAXElement>(pid);
        fileMenu->setChildren({save});
        auto file = titled(pid, "File");
        file->setChildren({fileMenu});
        auto appleMenu = std::make_shared<SimAXElement>(pid);
        auto apple = titled(pid, "Apple");
        apple->setChildren({appleMenu});
        auto bar = std::make_shared<SimAXElement>(pid);
        bar->setChildren({apple, file});
        auto element = std::make_shared<SimAXElement>(pid);
        element->set(AXName::menuBar, AXValue{AXElement(bar)});
        sim.accessibility().setApplicationElement(pid, element);
        return editor;
    }
};

} // namespace

// --- Routing ------------------------------------------------------------------------------------------

TEST_F(ControllerEdgeTest, RoutingTableWithWindowsAndGlyphsPresent) {
    appWithWindows(101, "Mail", {"Report", "Notes"});
    setApps({item("app:/W.app", "W\"rep")});
    struct Case {
        std::string query;
        const char* route; // "windows", "glyphs" or "ordinary"
        std::size_t rows;  // 0: not checked
    };
    const Case cases[] = {
        {"w\"", "windows", 2},           // every captured window
        {"w\xE2\x80\x9C", "windows", 2}, // left curly quote
        {"w\xE2\x80\x9D", "windows", 2}, // right curly quote
        {"w\"  Rep ", "windows", 1},     // the rest is trimmed
        {"W\"rep", "ordinary", 0},       // the window search needs a lower-case w
        {"w\"\xCC\x81", "ordinary", 0},  // a combining mark joins the quote: no prefix
        {":", "glyphs", 60},             // the browsable glyphs
        {":  \t", "glyphs", 60},         // a colon and blanks: browsable too
        {":2+2", "none", 0},             // no glyph matches, and no calculation or web search
        {"emoji smile", "glyphs", 0},
        {"key cmd", "glyphs", 0},
        {":\xCC\x81smile", "ordinary", 0}, // the colon is not a whole character here
        {"emoji", "ordinary", 0},
        {"keys x", "ordinary", 0},
    };
    for (const auto& c : cases) {
        controller->setQuery(c.query);
        sim.runUntilIdle(); // the window capture reports through its change callback
        const auto& rows = controller->results().get();
        std::string route = "ordinary";
        auto all = [&](const std::string& prefix) {
            return !rows.empty() && std::all_of(rows.begin(), rows.end(), [&](const SearchResult& r) {
                return startsWith(r.id(), prefix);
            });
        };
        if (all("window:")) {
            route = "windows";
        } else if (all("glyph:")) {
            route = "glyphs";
        } else if (!hasRowStartingWith("search:")) {
            route = "none";
        }
        EXPECT_EQ(route, c.route) << c.query;
        if (c.rows != 0) {
            EXPECT_EQ(rows.size(), c.rows) << c.query;
        }
    }
}

TEST_F(ControllerEdgeTest, AWindowCaptureThatEndsAfterTheHideIsDropped) {
    appWithWindows(101, "Mail", {"Report", "Notes"});
    controller->show("w\"");
    ASSERT_GT(sim.simRunner(RunnerKind::userInitiated).pendingCount(), 0u); // the capture is under way
    controller->hide();
    sim.runUntilIdle();
    EXPECT_TRUE(controller->windows().results("").empty());
    EXPECT_FALSE(hasRowStartingWith("window:"));

    controller->show("w\""); // a new opening captures again
    sim.runUntilIdle();
    EXPECT_EQ(controller->results().get().size(), 2u);
}

TEST_F(ControllerEdgeTest, ScriptArgumentsAreOfferedOnlyWithTheScriptsSwitchOn) {
    ScriptCommand note;
    note.url = "/scripts/note.sh";
    note.name = "Note";
    note.keyword = "note";
    note.argument = ScriptCommand::Argument::optional;
    ItemSourceTesting::setCommands(controller->scripts(), std::vector<ScriptCommand>{note});
    controller->setQuery("note buy milk");
    EXPECT_TRUE(hasRowStartingWith("script-run:note.sh:buy milk"));
    controller->settings().includesScripts.set(false);
    controller->refresh();
    EXPECT_FALSE(hasRowStartingWith("script-run:"));
    EXPECT_TRUE(hasRowStartingWith("search:note buy milk"));
}

TEST_F(ControllerEdgeTest, OrdinaryRowsAreCutAtTheMaximumWithTheQuickActionsOnTop) {
    std::vector<LaunchItem> apps;
    for (int i = 0; i < 6; ++i) {
        apps.push_back(item("app:/ab" + std::to_string(i), "ab" + std::to_string(i)));
    }
    setApps(apps);
    controller->settings().maximumResults.set(3);
    controller->setQuery("ab");
    std::size_t catalogueRows = 0;
    for (const auto& id : ids()) {
        catalogueRows += startsWith(id, "app:") ? 1 : 0;
    }
    EXPECT_EQ(catalogueRows, 3u);
    EXPECT_EQ(ids().back(), "search:ab");
}

TEST_F(ControllerEdgeTest, SelectionClampTable) {
    setApps({item("app:/ab0", "ab0"), item("app:/ab1", "ab1"), item("app:/ab2", "ab2"),
             item("app:/ab3", "ab3"), item("app:/ab4", "ab4"), item("app:/ab5", "ab5"),
             item("app:/ab6", "ab6"), item("app:/abx1", "abx1"), item("app:/abx2", "abx2")});
    controller->settings().maximumResults.set(20);
    struct Case {
        const char* first;
        int selected;
        const char* second;
        int expected;
    };
    const Case cases[] = {
        {"ab", 5, "abx", 2}, // three rows: the last
        {"abx", 2, "ab", 2}, // many rows: kept
        {"ab", 4, "w\"", 0}, // no rows: 0
    };
    for (const auto& c : cases) {
        controller->setQuery(c.first);
        controller->select(c.selected);
        ASSERT_EQ(controller->selection().get(), c.selected) << c.first;
        controller->setQuery(c.second);
        EXPECT_EQ(controller->selection().get(), c.expected) << c.first << " then " << c.second;
    }
    controller->setQuery("abx");
    EXPECT_EQ(controller->results().get().size(), 3u); // the first case's premise
}

// A canonically equivalent text is the same query: it neither refreshes nor ends a history recall.
TEST_F(ControllerEdgeTest, ACanonicallyEquivalentTextIsTheSameQuery) {
    controller->queryHistory().record("caf\xC3\xA9"); // é precomposed
    controller->recallOlder();
    ASSERT_EQ(controller->historyCursor(), std::optional<int>(0));
    int refreshes = 0;
    auto sub = controller->results().subscribe([&](const auto&) { ++refreshes; });
    controller->setQuery("cafe\xCC\x81"); // e and a combining acute accent
    EXPECT_EQ(controller->historyCursor(), std::optional<int>(0));
    EXPECT_EQ(refreshes, 0);
}

// --- The catalogue ------------------------------------------------------------------------------------

TEST_F(ControllerEdgeTest, CatalogueOrderWithEverySourceOnAndTheSwitchesOff) {
    auto& s = controller->settings();
    for (auto* setting :
         {&s.includesShortcuts, &s.includesScripts, &s.includesMenuItems, &s.includesSystemCommands,
          &s.includesSettingsPanes, &s.includesAudioOutputs, &s.includesRunningApps}) {
        setting->set(true);
    }
    setApps({item("app:/A.app", "A")});
    s.urlAliases.set({URLAlias("gh", "https://example.com")});
    ItemSourceTesting::setItems(controller->shortcuts(),
                                {item("shortcut:S1", "S", LaunchItem::Kind::command)});
    ItemSourceTesting::setItems(controller->scripts(),
                                {item("script:s.sh", "Script", LaunchItem::Kind::script)});
    ItemSourceTesting::setItems(controller->panes(),
                                {item("pane:com.example.pane", "Pane", LaunchItem::Kind::command)});
    SimAudioDevices::Device speakers;
    speakers.info = AudioDevice{7, "uid-7", "Speakers", 0, true};
    sim.audioDevices().deviceList = {speakers};
    editorWithMenus();
    controller->show(""); // captures the editor's menus
    sim.runUntilIdle();

    // The catalogue as groups of id kinds, in order.
    auto groups = [&] {
        std::vector<std::string> list;
        for (const auto& i : controller->catalogue()) {
            std::string kind = i.id.substr(0, i.id.find(':'));
            if (startsWith(i.id, "cmd:velto-")) {
                kind = "own";
            } else if (kind == "forcequit") {
                kind = "quit";
            }
            if (list.empty() || list.back() != kind) {
                list.push_back(kind);
            }
        }
        return list;
    };
    EXPECT_EQ(groups(), (std::vector<std::string>{"app", "own", "alias", "shortcut", "script", "menu", "cmd",
                                                  "pane", "audio", "quit"}));

    for (auto* setting :
         {&s.includesShortcuts, &s.includesScripts, &s.includesMenuItems, &s.includesSystemCommands,
          &s.includesSettingsPanes, &s.includesAudioOutputs, &s.includesRunningApps}) {
        setting->set(false);
    }
    EXPECT_EQ(groups(), (std::vector<std::string>{"app", "own", "alias"}));

    // Whatever the switches say, what exists is prunable; menu items, windows and glyphs never are.
    std::set<std::string> kinds;
    for (const auto& id : controller->prunableIDs()) {
        kinds.insert(id.substr(0, id.find(':')));
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"app", "cmd", "alias", "shortcut", "script", "pane", "audio",
                                            "quit", "forcequit"}));
}

TEST_F(ControllerEdgeTest, ShowCapturesMenusOnlyWithTheMenuSwitchOn) {
    editorWithMenus();
    auto& runner = sim.simRunner(RunnerKind::userInitiated);
    controller->show("");
    EXPECT_EQ(runner.postedCount(), 0u);
    controller->hide();
    controller->settings().includesMenuItems.set(true);
    controller->show("");
    EXPECT_GT(runner.postedCount(), 0u);
    sim.runUntilIdle();
    controller->setQuery("save");
    EXPECT_TRUE(hasRowStartingWith("menu:com.example.editor:File"));
}

TEST_F(ControllerEdgeTest, TheOwnCommandsRankRunAndAreLearned) {
    controller->setQuery("whats new");
    ASSERT_FALSE(controller->results().get().empty());
    EXPECT_EQ(controller->results().get().front().id(), "cmd:velto-changelog");
    controller->runSelection();
    EXPECT_EQ(changelogs, 0); // after the launcher has gone, from a task
    sim.runUntilIdle();
    EXPECT_EQ(changelogs, 1);
    EXPECT_EQ(controller->usage().bindings().at("whats new"), "cmd:velto-changelog");

    auto findUpdate = [&] {
        for (const auto& i : controller->catalogue()) {
            if (i.id == "cmd:velto-update") {
                return i;
            }
        }
        return LaunchItem{};
    };
    auto update = findUpdate();
    ASSERT_TRUE(update.run);
    update.run(); // before the delegate set the callback: nothing
    int checks = 0;
    controller->onCheckForUpdates = [&] { ++checks; };
    update.run(); // the action reads the callback when it runs
    EXPECT_EQ(checks, 1);

    auto held = findUpdate();
    controller.reset();
    held.run(); // the controller is gone: nothing
    EXPECT_EQ(checks, 1);
}

// --- Showing, hiding, running -----------------------------------------------------------------------

TEST_F(ControllerEdgeTest, ShowRunsItsStepsInOrder) {
    auto editor = editorWithMenus();
    auto other = ws.makeApp(502, "com.example.other", "Other");
    ws.addRunning(other);
    controller->settings().includesMenuItems.set(true);
    controller->settings().showsAppSwitcher.set(true);
    auto& runner = sim.simRunner(RunnerKind::userInitiated);
    auto& monitors = sim.localEventMonitors();

    std::vector<std::string> steps;
    auto state = [&] {
        return "captures=" + std::to_string(runner.postedCount()) +
               " monitors=" + std::to_string(monitors.monitorCount()) +
               " panels=" + std::to_string(panelsMade) +
               " visible=" + std::to_string(panel && panel->visible);
    };
    std::vector<Subscription> subs;
    subs.push_back(
        controller->currentApp().subscribe([&](const auto&) { steps.push_back("currentApp " + state()); }));
    subs.push_back(
        controller->switcherApps().subscribe([&](const auto&) { steps.push_back("strip " + state()); }));
    subs.push_back(controller->results().subscribe(
        [&](const auto&) { steps.push_back("results for '" + controller->query().get() + "' " + state()); }));
    subs.push_back(
        controller->presentationToken().subscribe([&](const auto&) { steps.push_back("token " + state()); }));

    controller->show(":");
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "currentApp captures=0 monitors=0 panels=0 visible=0",
                         "strip captures=1 monitors=0 panels=0 visible=0",
                         "results for ':' captures=1 monitors=1 panels=1 visible=0",
                         "token captures=1 monitors=1 panels=1 visible=0",
                     }));
    EXPECT_EQ(controller->currentApp().get(), editor);
    EXPECT_EQ(controller->switcherApps().get().back(), editor); // the current application goes last
    EXPECT_EQ(controller->results().get().size(), 60u);         // the browsable glyphs
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"show"}));
}

TEST_F(ControllerEdgeTest, HideRunsItsStepsInOrderAndForgetsTheRecall) {
    ws.setFrontmost(appWithWindows(101, "Mail", {"Report"}));
    controller->settings().showsAppSwitcher.set(true);
    controller->queryHistory().record("older");
    controller->show("w\"");
    sim.runUntilIdle();
    ASSERT_FALSE(controller->windows().results("").empty());
    controller->recallOlder(); // the query is "older", the draft the window search
    ASSERT_EQ(controller->draftQuery(), "w\"");
    ASSERT_FALSE(controller->switcherApps().get().empty());

    std::vector<std::string> steps;
    auto& monitors = sim.localEventMonitors();
    std::vector<Subscription> subs;
    subs.push_back(controller->switcherApps().subscribe([&](const auto&) {
        steps.push_back("strip visible=" + std::to_string(panel->visible) +
                        " monitors=" + std::to_string(monitors.monitorCount()));
    }));
    subs.push_back(controller->currentApp().subscribe([&](const auto&) {
        steps.push_back("currentApp strip=" + std::to_string(controller->switcherApps().get().size()));
    }));
    subs.push_back(controller->results().subscribe([&](const auto&) {
        steps.push_back("results for '" + controller->query().get() +
                        "' currentApp=" + std::to_string(controller->currentApp().get() != nullptr) +
                        " windows=" + std::to_string(controller->windows().results("").size()));
    }));
    controller->hide();
    EXPECT_EQ(steps, (std::vector<std::string>{"strip visible=0 monitors=0", "currentApp strip=0",
                                               "results for '' currentApp=0 windows=0"}));
    EXPECT_EQ(controller->query().get(), "");
    EXPECT_EQ(controller->selection().get(), 0);
    EXPECT_EQ(controller->historyCursor(), std::nullopt);
    EXPECT_EQ(controller->draftQuery(), "");

    controller->hide(); // harmless when hidden
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"show", "hide", "hide"}));
}

TEST_F(ControllerEdgeTest, ToggleLogsTheFrameAtTheDefaultLevel) {
    controller->toggle();
    panel->frameValue = Rect{{630.5, -12}, {600.25, 300}};
    controller->toggle();
    auto entries = sim.logging().entries();
    std::vector<std::string> panelLines;
    for (const auto& e : entries) {
        if (e.category == "panel") {
            EXPECT_EQ(e.level, LogLevel::defaultLevel) << e.message;
            panelLines.push_back(e.message);
        }
    }
    EXPECT_EQ(panelLines,
              (std::vector<std::string>{"Toggle: showing",
                                        "Toggle: visible at (630.5, -12.0, 600.25, 300.0); hiding"}));

    // Without a panel (headless) the launcher never counts as visible: every toggle shows.
    VeltoController headless;
    headless.toggle();
    headless.toggle();
    EXPECT_EQ(headless.presentationToken().get(), 2);
}

TEST_F(ControllerEdgeTest, ShowingAgainReplacesThePrefillAndResetsTheSelection) {
    setApps({item("app:/ab1", "ab1"), item("app:/ab2", "ab2")});
    controller->show("ab");
    controller->select(2);
    controller->show("ab"); // the same text: the query rule does nothing, the selection still goes to 0
    EXPECT_EQ(controller->selection().get(), 0);
    controller->select(1);
    controller->show(":");
    EXPECT_EQ(controller->query().get(), ":");
    EXPECT_EQ(controller->selection().get(), 0);
    EXPECT_EQ(controller->presentationToken().get(), 3);
    EXPECT_EQ(panelsMade, 1);
    EXPECT_EQ(sim.localEventMonitors().monitorCount(), 1u); // installing twice installs one
}

TEST_F(ControllerEdgeTest, HideWithAQueryRefreshesTheEmptyQueryOnce) {
    setApps({item("app:/B.app", "B")});
    controller->usage().record("app:/B.app", "b");
    controller->show("zzz");
    ASSERT_EQ(ids(), (std::vector<std::string>{"search:zzz"}));
    int refreshes = 0;
    auto sub = controller->results().subscribe([&](const auto&) { ++refreshes; });
    controller->hide();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(ids(), (std::vector<std::string>{"app:/B.app"})); // the recently used
}

TEST_F(ControllerEdgeTest, RunLearnsUnderTheTextAfterAGlyphPrefix) {
    struct Case {
        const char* typed;
        const char* bound; // the normalized usage query
    };
    const Case cases[] = {
        {"  Safari ", "safari"}, // as typed (the store normalizes it)
        {": smile ", "smile"},   // the colon and the blanks after it
        {"emoji  Smile", "smile"}, {"key cmd", "cmd"}, {"emoji", "emoji"}, // no prefix without its space
        {"keys x", "keys x"},
    };
    int n = 0;
    for (const auto& c : cases) {
        auto picked = item("app:/case" + std::to_string(n++), "Picked");
        controller->show("");
        controller->setQuery(c.typed);
        controller->run(picked);
        EXPECT_EQ(controller->queryHistory().entries().front(), c.typed);
        auto found = controller->usage().bindings().find(c.bound);
        ASSERT_NE(found, controller->usage().bindings().end()) << c.typed;
        EXPECT_EQ(found->second, picked.id) << c.typed;
    }
}

// The launcher view runs the row it was given, and hiding replaces the rows before the pick is learned and
// the action started. Run in a child process, so that a crash fails this test alone.
using ControllerEdgeDeathTest = ControllerEdgeTest;

TEST_F(ControllerEdgeDeathTest, RunningARowOfTheResultsItself) {
    EXPECT_EXIT(
        {
            int ran = 0;
            auto first = item("app:/Applications/Safari.app", "Safari");
            first.run = [&] { ++ran; };
            auto second = item("app:/Applications/Safari Preview.app", "Safari Preview");
            second.run = [&] { ran += 10; };
            setApps({first, second});
            controller->show("safari");
            const std::string expected = controller->results().get().front().id();
            controller->run(controller->results().get().front().item);
            sim.runUntilIdle();
            bool sound = ran == (expected == first.id ? 1 : 10) &&
                         controller->usage().records().size() == 1 &&
                         controller->usage().records().count(expected) == 1;
            std::_Exit(sound ? 0 : 1); // no exit-time checks in the child
        },
        ::testing::ExitedWithCode(0), "");
}

// --- Interactions ---------------------------------------------------------------------------------------

TEST_F(ControllerEdgeTest, RecallResetsTheSelectionAndHideForgetsTheDraft) {
    setApps({item("app:/ab1", "ab1"), item("app:/ab2", "ab2"), item("app:/ab3", "ab3")});
    controller->queryHistory().record("b");
    controller->show("ab");
    controller->recallNewer(); // not stepping: nothing
    EXPECT_EQ(controller->query().get(), "ab");
    controller->select(1);
    controller->recallOlder();
    ASSERT_EQ(controller->query().get(), "b");
    ASSERT_GE(controller->results().get().size(), 2u); // the clamp alone would have kept row 1
    EXPECT_EQ(controller->selection().get(), 0);

    controller->hide();
    EXPECT_EQ(controller->draftQuery(), "");
    controller->show("");
    controller->setQuery("y");
    controller->recallOlder();
    EXPECT_EQ(controller->draftQuery(), "y");
    controller->recallNewer();
    EXPECT_EQ(controller->query().get(), "y");
}

TEST_F(ControllerEdgeTest, InlineCompletionCountsCharacters) {
    struct Case {
        const char* title;
        const char* query;
        const char* completion;
    };
    const Case cases[] = {
        {"\xC3\x89"
         "clair",
         "\xC3\xA9"
         "c",
         "lair"}, // É, é: case-blind, counted as characters
        {"\xC3\x89"
         "clair",
         "\xC3\x89"
         "CL",
         "air"},
        {"\xF0\x9F\x98\x80 Smile", "\xF0\x9F\x98\x80 s", "mile"}, // an emoji is one character
        {"Safari", "Safari", ""},                                 // same length
        {"Safari", "afa", ""},                                    // not a prefix
    };
    for (const auto& c : cases) {
        setApps({item("app:/x", c.title)});
        controller->setQuery(c.query);
        ASSERT_FALSE(controller->results().get().empty());
        ASSERT_EQ(controller->results().get().front().item.title, c.title) << c.query;
        EXPECT_EQ(controller->inlineCompletion(), c.completion) << c.query;
    }
    setApps({item("app:/x", "\xC3\x89"
                            "clair")});
    controller->setQuery("\xC3\xA9"
                         "c");
    controller->acceptCompletion();
    EXPECT_EQ(controller->query().get(), "\xC3\xA9"
                                         "clair"); // the typed text, then the title's own case
}

TEST_F(ControllerEdgeTest, OptionDigitHidesBeforeSwitching) {
    auto a =
        ws.makeApp(1, "com.example.a", "A", ActivationPolicy::regular, std::nullopt, "/Applications/A.app");
    auto b = ws.makeApp(2, "com.example.b", "B");
    ws.addRunning(a);
    ws.addRunning(b);
    ws.setFrontmost(b);
    controller->settings().showsAppSwitcher.set(true);
    controller->show("x");
    ASSERT_EQ(controller->switcherApps().get(), (std::vector<RunningApp>{a, b}));

    std::vector<std::size_t> switchedWhenHidden;
    auto sub = controller->currentApp().subscribe([&](const RunningApp& app) {
        if (!app) {
            switchedWhenHidden.push_back(ws.openedApplications.size() + ws.activated.size());
        }
    });
    EXPECT_TRUE(sim.localEventMonitors().dispatch({18, ModifierFlag::option, true}));
    EXPECT_EQ(switchedWhenHidden, (std::vector<std::size_t>{0})); // hidden first, nothing switched yet
    EXPECT_TRUE(ws.openedApplications.empty());
    ASSERT_EQ(ws.activated.size(), 1u);
    EXPECT_EQ(*ws.activated[0]->bundlePath, "/Applications/A.app");
    EXPECT_EQ(controller->query().get(), "");

    controller->show("");
    EXPECT_FALSE(sim.localEventMonitors().dispatch({18, ModifierFlag::option | ModifierFlag::command, true}));
    EXPECT_FALSE(sim.localEventMonitors().dispatch({29, ModifierFlag::option, true})); // 0 has no badge
}

TEST_F(ControllerEdgeTest, TheStripFollowsLaunchesOnlyWhileShown) {
    auto a = ws.makeApp(1, "com.example.a", "A");
    ws.addRunning(a);
    controller->appSwitcher().start();
    controller->settings().showsAppSwitcher.set(true);
    controller->show("");
    ASSERT_EQ(controller->switcherApps().get().size(), 1u);
    auto b = ws.makeApp(2, "com.example.b", "B");
    ws.launch(b);
    EXPECT_EQ(controller->switcherApps().get().size(), 2u);

    controller->hide();
    ws.launch(ws.makeApp(3, "com.example.c", "C"));
    EXPECT_TRUE(controller->switcherApps().get().empty());

    controller->settings().showsAppSwitcher.set(false);
    controller->show("");
    EXPECT_TRUE(controller->switcherApps().get().empty());
    EXPECT_TRUE(controller->hasSwitcherKeyMonitor()); // installed on every opening, strip or not
}

TEST_F(ControllerEdgeTest, EndingADragEmptiesTheSnapper) {
    controller->show("");
    controller->beginPanelDrag();
    EXPECT_EQ(panel->snapperClears, 1);
    controller->endPanelDrag();
    EXPECT_EQ(panel->snapperClears, 2);
    EXPECT_EQ(panel->dragStartPointer, std::nullopt);
}

// --- The controller's tasks outlive nothing ----------------------------------------------------------

TEST_F(ControllerEdgeTest, TasksStartedBeforeTheControllerWentDoNothing) {
    controller->settings().capsLockIsHyper.set(true);
    controller->applyHyperKeyMapping();
    controller->reindex(true);
    controller->commandTab().handle({HotkeyManager::CommandTabEvent::Type::searchWindows});
    controller.reset();
    sim.runUntilIdle();
    EXPECT_EQ(panelsMade, 0);                       // the window search never showed
    EXPECT_TRUE(sim.keyRemapping().writes.empty()); // the remap job ended at once
}

// --- Re-indexing ----------------------------------------------------------------------------------------

namespace {

class ReindexEdgeTest : public ::testing::Test {
protected:
    SimPlatform sim;
    std::unique_ptr<VeltoController> controller;
    std::string home = sim.fileSystem().homeDirectory();

    void SetUp() override {
        sim.userDefaults().set("includesMenuItems", false);
        sim.processes().setResult("/usr/bin/shortcuts", 0, "Morning (" + std::string(shortcutID) + ")\n");
    }

    static constexpr const char* shortcutID = "6F9619FF-8B86-D011-B42D-00C04FC964FF";

    void addApplication(const std::string& folder, const std::string& name) {
        addApplicationBundle(sim, folder, name);
    }

    void addScript(const std::string& name) {
        auto& fs = sim.fileSystem();
        auto folder = fs.applicationSupportDirectory() + "/Velto/Scripts";
        ASSERT_TRUE(fs.createDirectories(folder));
        ASSERT_TRUE(fs.writeFileAtomically(folder + "/" + name, "#!/bin/sh\n# velto.name: " + name + "\n"));
        ASSERT_TRUE(fs.setPermissions(folder + "/" + name, 0755));
    }

    bool learned(const std::string& id) { return controller->usage().records().count(id) > 0; }
};

} // namespace

TEST_F(ReindexEdgeTest, StartUpPruningKeepsWhatCanExistWhateverTheSwitchesSay) {
    for (const char* key : {"includesShortcuts", "includesScripts", "includesSystemCommands",
                            "includesSettingsPanes", "includesAudioOutputs", "includesRunningApps"}) {
        sim.userDefaults().set(key, false);
    }
    addApplication(home + "/Applications", "Keep");
    addScript("kept.sh");
    SimAudioDevices::Device speakers;
    speakers.info = AudioDevice{7, "uid-7", "Speakers", 0, true};
    sim.audioDevices().deviceList = {speakers};
    sim.workspace().addRunning(sim.workspace().makeApp(77, "com.example.running", "Running"));

    struct Case {
        std::string id;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"app:" + home + "/Applications/Keep.app", true},
        {"shortcut:" + std::string(shortcutID), true},
        {"script:kept.sh", true},
        {"cmd:velto-update", true},
        {"cmd:velto-changelog", true},
        {"alias:gh", true},
        {"cmd:lock-screen", true}, // a system command
        {"audio:uid-7", true},
        {"quit:com.example.running", true},
        {"forcequit:com.example.running", true},
        {"menu:com.example.editor:File\xE2\x96\xB8Save", true}, // spared
        {"script:gone.sh", false},
        {"alias:gone", false},
        {"audio:uid-absent", false},
        {"quit:com.example.stopped", false},
        {"forcequit:com.example.stopped", false},
        {"pane:com.example.gone", false},
        {"glyph:\xF0\x9F\x98\x80", false},
        {"window:77:0", false},
    };
    {
        UsageStore seed(sim.userDefaults());
        for (const auto& c : cases) {
            seed.record(c.id, "q " + c.id);
        }
    }
    controller = std::make_unique<VeltoController>();
    controller->settings().urlAliases.set({URLAlias("gh", "https://example.com")});
    bool done = false;
    controller->reindex(true, [&] { done = true; });
    sim.runUntilIdle();
    ASSERT_TRUE(done);
    for (const auto& c : cases) {
        EXPECT_EQ(learned(c.id), c.kept) << c.id;
        EXPECT_EQ(controller->usage().bindings().count(UsageStore::normalizedQuery("q " + c.id)) > 0, c.kept)
            << c.id;
    }
}

TEST_F(ReindexEdgeTest, AnApplicationFolderThatCannotBeListedSparesTheApplicationPicks) {
    addApplication(home + "/Applications", "Keep");
    const std::string locked = home + "/Locked";
    std::filesystem::create_directories(locked);
    sim.fileSystem().setUnreadable(locked, true);
    {
        UsageStore seed(sim.userDefaults());
        seed.record("app:" + locked + "/Hidden.app", "hidden");
        seed.record("glyph:\xF0\x9F\x98\x80", "smile");
    }
    controller = std::make_unique<VeltoController>();
    controller->settings().extraDirectories.set({locked});
    controller->reindex(true);
    sim.runUntilIdle();
    ASSERT_FALSE(controller->indexer().items().empty());
    ASSERT_FALSE(controller->indexer().lastScanSucceeded());
    EXPECT_TRUE(learned("app:" + locked + "/Hidden.app"));
    EXPECT_FALSE(learned("glyph:\xF0\x9F\x98\x80"));
}

TEST_F(ReindexEdgeTest, AddingASearchedFolderReindexesWithoutPruningAndRefreshesTwice) {
    const std::string extra = home + "/Extra";
    addApplication(extra, "Zebra");
    {
        UsageStore seed(sim.userDefaults());
        seed.record("glyph:\xF0\x9F\x98\x80", "smile"); // would go if this re-index pruned
    }
    controller = std::make_unique<VeltoController>();
    controller->setQuery("zebra");
    int refreshes = 0;
    auto sub = controller->results().subscribe([&](const auto&) { ++refreshes; });
    controller->settings().extraDirectories.set({extra});
    controller->settings().urlAliases.set({URLAlias("zebra", "https://example.com/zebra")});
    controller->applySettings();
    EXPECT_EQ(refreshes, 1); // at once: the new alias is listed
    auto& dirs = controller->indexer().directories();
    EXPECT_NE(std::find(dirs.begin(), dirs.end(), extra), dirs.end());
    auto watched = sim.directoryWatcher().watchedPaths();
    EXPECT_NE(std::find(watched.begin(), watched.end(), extra), watched.end());
    sim.runUntilIdle();
    EXPECT_EQ(refreshes, 2); // and when the scans are done
    ASSERT_FALSE(controller->results().get().empty());
    EXPECT_EQ(controller->results().get().front().item.title, "Zebra");
    EXPECT_TRUE(learned("glyph:\xF0\x9F\x98\x80"));
}

// --- The Caps Lock remap ------------------------------------------------------------------------------

namespace {

const HyperKey::Mapping remap{HyperKey::capsLock, HyperKey::f18};
const HyperKey::Mapping someoneElses{0x700000004, 0x700000005}; // A to B, another tool's

class RemapEdgeTest : public ::testing::Test {
protected:
    SimPlatform sim;
    MappingTool tool;
    std::unique_ptr<VeltoController> controller;

    void SetUp() override { tool.install(sim); }

    void apply(bool wanted) {
        controller->settings().capsLockIsHyper.set(wanted);
        controller->applyHyperKeyMapping();
    }
};

} // namespace

TEST_F(RemapEdgeTest, AnotherProgramsRemapSurvivesOnThenOff) {
    tool.mappings() = {remap};
    controller = std::make_unique<VeltoController>();
    apply(true);
    sim.runUntilIdle();
    EXPECT_FALSE(controller->settings().ownsHyperMapping());
    apply(false);
    sim.runUntilIdle();
    EXPECT_EQ(tool.mappings(), (std::vector<HyperKey::Mapping>{remap}));
    EXPECT_TRUE(tool.writes().empty());
}

TEST_F(RemapEdgeTest, QuickTogglesSettleOnTheLastWishAndKeepOtherMappings) {
    struct Case {
        const char* name;
        std::vector<bool> wishes;
        bool interleaved; // each job starts (reads the mappings) before the next wish
        bool installedAfter;
    };
    const Case cases[] = {
        {"on, off, on before any job ran", {true, false, true}, false, true},
        {"on, off, on, each while the previous job is reading", {true, false, true}, true, true},
        {"on, off while the on job is reading", {true, false}, true, false},
    };
    for (const auto& c : cases) {
        SimPlatform local;
        MappingTool localTool;
        localTool.install(local);
        localTool.mappings() = {someoneElses};
        VeltoController local_controller;
        for (bool wish : c.wishes) {
            local_controller.settings().capsLockIsHyper.set(wish);
            local_controller.applyHyperKeyMapping();
            if (c.interleaved) {
                local.executor().runUntilIdle(); // starts the job, whose read waits on the shell runner
            }
        }
        local.runUntilIdle();
        std::vector<HyperKey::Mapping> expected{someoneElses};
        if (c.installedAfter) {
            expected.push_back(remap);
        }
        EXPECT_EQ(localTool.mappings(), expected) << c.name;
        EXPECT_EQ(local_controller.settings().ownsHyperMapping(), c.installedAfter) << c.name;
        EXPECT_FALSE(local_controller.isApplyingHyperKeyMapping()) << c.name;
    }
}

TEST_F(RemapEdgeTest, TheFirstApplicationAlwaysActsAndConfiguresTheListener) {
    controller = std::make_unique<VeltoController>(); // the remap off, not owned
    controller->applyHyperKeyMapping();
    EXPECT_TRUE(controller->isApplyingHyperKeyMapping());
    sim.runUntilIdle();
    EXPECT_EQ(controller->hotkey().startCount(), 1); // configured by the job
    EXPECT_TRUE(sim.processes().requests().empty()); // nothing to remove
    controller->applyHyperKeyMapping();
    EXPECT_FALSE(controller->isApplyingHyperKeyMapping()); // unchanged: no job
}
