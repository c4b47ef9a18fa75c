#include "Index/WindowIndex.hpp"

#include "Platform/Sim/SimPlatform.hpp"
#include "Search/FuzzyMatcher.hpp"

#include <gtest/gtest.h>

#include <map>

using namespace velto;
using namespace std::chrono_literals;

namespace {

using Node = std::shared_ptr<SimAXElement>;

Node window(int pid, std::optional<std::string> title, bool minimized = false,
            std::optional<std::string> subrole = std::string(AXName::subroleStandardWindow)) {
    auto node = std::make_shared<SimAXElement>(pid);
    if (title) {
        node->set(AXName::title, AXValue{*title});
    }
    if (subrole) {
        node->set(AXName::subrole, AXValue{*subrole});
    }
    node->set(AXName::minimized, AXValue{minimized});
    return node;
}

std::vector<std::string> titles(const std::vector<SearchResult>& rows) {
    std::vector<std::string> list;
    for (const auto& row : rows) {
        list.push_back(row.item.title);
    }
    return list;
}

std::vector<std::string> ids(const std::vector<SearchResult>& rows) {
    std::vector<std::string> list;
    for (const auto& row : rows) {
        list.push_back(row.item.id);
    }
    return list;
}

class WindowIndexTest : public ::testing::Test {
protected:
    SimPlatform sim;
    SimWorkspace& ws = sim.workspace();
    SimTaskRunner& runner = sim.simRunner(RunnerKind::userInitiated);
    RunningApp c =
        ws.makeApp(301, "com.example.c", "C", ActivationPolicy::regular, std::nullopt, "/Applications/C.app");
    RunningApp a = ws.makeApp(101, "com.example.a", "A");
    RunningApp b = ws.makeApp(201, "com.example.b", "B");
    Node c1 = window(301, "c1");
    Node c2 = window(301, "c2");
    Node a1 = window(101, "a1");
    Node a2 = window(101, "a2");
    Node a3 = window(101, "a3");
    Node b1 = window(201, "b1");
    std::map<int, Node> apps;

    void SetUp() override {
        for (const auto& app : {c, a, b}) {
            ws.addRunning(app);
        }
        setWindows(301, {c1, c2});
        setWindows(101, {a1, a2, a3});
        setWindows(201, {b1});
    }

    Node setWindows(int pid, const std::vector<Node>& windows) {
        auto app = std::make_shared<SimAXElement>(pid);
        app->set(AXName::windows, AXValue{std::vector<AXElement>(windows.begin(), windows.end())});
        sim.accessibility().setApplicationElement(pid, app);
        apps[pid] = app;
        return app;
    }

    std::vector<std::string> windowLog() { return sim.logging().messages("windows"); }
};

} // namespace

TEST_F(WindowIndexTest, FirstWindowsComeFirstAndTheCurrentApplicationsFirstWindowLast) {
    // Interleaved: c1 a1 b1 c2 a2 a3; then the current application's first window that is not
    // minimized goes last.
    struct Case {
        const char* name;
        bool currentIsC;
        bool c1Minimized;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"current C", true, false, {"a1", "b1", "c2", "a2", "a3", "c1"}},
        {"c1 minimized", true, true, {"c1", "a1", "b1", "a2", "a3", "c2"}},
        {"no current", false, false, {"c1", "a1", "b1", "c2", "a2", "a3"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        c1->set(AXName::minimized, AXValue{testCase.c1Minimized});
        WindowIndex index;
        index.captureIfNeeded({c, a, b}, testCase.currentIsC ? c : nullptr);
        sim.runUntilIdle();
        EXPECT_EQ(titles(index.results("")), testCase.expected);
    }
}

TEST_F(WindowIndexTest, OnlyStandardWindowsAreKeptAndIndexesCountEveryWindow) {
    auto hung = window(301, "Hung");
    hung->setFailure(AXError::cannotComplete);
    setWindows(301, {window(301, "Palette", false, "AXFloatingWindow"), window(301, "Report"),
                     window(301, "No subrole", false, std::nullopt), hung, window(301, std::nullopt, true)});
    WindowIndex index;
    index.captureIfNeeded({c}, nullptr);
    sim.runUntilIdle();

    const auto rows = index.results("");
    EXPECT_EQ(ids(rows), (std::vector<std::string>{"window:301:1", "window:301:4"}));
    ASSERT_EQ(rows.size(), 2u);
    const auto& report = rows[0].item;
    EXPECT_EQ(report.title, "Report");
    EXPECT_EQ(report.subtitle, "C");
    EXPECT_EQ(report.kind, LaunchItem::Kind::window);
    EXPECT_EQ(report.icon.type, LaunchItem::Icon::Type::file);
    EXPECT_EQ(report.icon.value, "/Applications/C.app");
    EXPECT_TRUE(report.keywords.empty());
    EXPECT_EQ(report.accessory, "Window");
    EXPECT_TRUE(report.isEphemeral);
    EXPECT_FALSE(report.revealURL);
    EXPECT_EQ(rows[1].item.title, "C"); // untitled: the application's name
    EXPECT_EQ(rows[1].item.accessory, "Minimized");
    EXPECT_EQ(apps[301]->messagingTimeout(), 0.5);
}

TEST_F(WindowIndexTest, ApplicationsWithoutWindowsOrNameOrBundle) {
    auto nameless = ws.makeApp(401, std::nullopt, "");
    ws.addRunning(nameless);
    setWindows(401, {window(401, std::nullopt)});
    auto bare = std::make_shared<SimAXElement>(201);
    bare->set(AXName::windows, AXValue{std::string("not a list")});
    sim.accessibility().setApplicationElement(201, bare);
    WindowIndex index;
    index.captureIfNeeded({nameless, b, ws.makeApp(999, std::nullopt, "Gone")}, nullptr);
    sim.runUntilIdle();

    const auto rows = index.results("");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].item.title, "App");
    EXPECT_EQ(rows[0].item.subtitle, "App");
    EXPECT_EQ(rows[0].item.icon.type, LaunchItem::Icon::Type::symbol);
    EXPECT_EQ(rows[0].item.icon.value, "macwindow");
    EXPECT_EQ(windowLog(), (std::vector<std::string>{"Captured 1 windows from 3 apps in 0 ms"}));
}

TEST_F(WindowIndexTest, SearchRemovesWhitespaceAndHighlightsOnlyInsideTheTitle) {
    auto browser = ws.makeApp(501, "com.example.browser", "Browser");
    auto editor = ws.makeApp(502, "com.example.editor", "Editor");
    setWindows(501, {window(501, "Safari Notes"), window(501, "Other")});
    setWindows(502, {window(502, "Report")});
    WindowIndex index;
    index.captureIfNeeded({browser, editor}, nullptr);
    sim.runUntilIdle();

    for (const auto* query : {"sa fa", "safa", "SaFa", " s a\tf a "}) {
        SCOPED_TRACE(query);
        const auto rows = index.results(query);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].item.title, "Safari Notes");
        EXPECT_EQ(rows[0].titleMatches, (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(rows[0].score, FuzzyMatcher::match({"s", "a", "f", "a"}, "Browser Safari Notes")->score);
    }

    // "ed" matches inside the application's name: it counts for the score but highlights nothing.
    const auto rows = index.results("edrep");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].item.title, "Report");
    EXPECT_EQ(rows[0].titleMatches, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(rows[0].score, FuzzyMatcher::match({"e", "d", "r", "e", "p"}, "Editor Report")->score);

    EXPECT_TRUE(index.results("zzz").empty());
}

TEST_F(WindowIndexTest, UntitledWindowsMatchTheApplicationNameAndHighlightIt) {
    auto editor = ws.makeApp(502, "com.example.editor", "Editor");
    setWindows(502, {window(502, std::nullopt)});
    WindowIndex index;
    index.captureIfNeeded({editor}, nullptr);
    sim.runUntilIdle();
    const auto rows = index.results("edi");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].titleMatches, (std::vector<int>{0, 1, 2}));
}

TEST_F(WindowIndexTest, HigherScoresFirstEqualScoresInDisplayOrder) {
    auto editor = ws.makeApp(502, "com.example.editor", "Editor");
    auto mail = ws.makeApp(503, "com.example.mail", "Mail");
    setWindows(502, {window(502, "Notes"), window(502, "Notes")});
    setWindows(503, {window(503, "Notes")});
    WindowIndex index;
    index.captureIfNeeded({editor, mail}, nullptr);
    sim.runUntilIdle();

    const auto rows = index.results("notes");
    // The shorter candidate "Mail Notes" scores higher; the two equal Editor rows keep their order.
    EXPECT_EQ(ids(rows), (std::vector<std::string>{"window:503:0", "window:502:0", "window:502:1"}));
    EXPECT_GT(rows[0].score, rows[1].score);
    EXPECT_EQ(rows[1].score, rows[2].score);
}

TEST_F(WindowIndexTest, AtMostFiftyRows) {
    std::vector<Node> many;
    for (int i = 0; i < 60; ++i) {
        many.push_back(window(301, "Window " + std::to_string(i)));
    }
    setWindows(301, many);
    WindowIndex index;
    index.captureIfNeeded({c}, nullptr);
    sim.runUntilIdle();

    const auto blank = index.results("   ");
    ASSERT_EQ(blank.size(), 50u);
    EXPECT_EQ(blank.front().item.title, "Window 0");
    EXPECT_EQ(blank.back().item.title, "Window 49");
    for (const auto& row : blank) {
        EXPECT_EQ(row.score, 0);
        EXPECT_TRUE(row.titleMatches.empty());
    }
    EXPECT_EQ(index.results("win").size(), 50u);
}

TEST_F(WindowIndexTest, OneCapturePerOpeningAndAFreshOneAfterTheHide) {
    WindowIndex index;
    int changes = 0;
    index.onIndexChanged = [&] { ++changes; };
    index.captureIfNeeded({c, a, b}, c);
    EXPECT_EQ(runner.pendingCount(), 3u); // one task per application
    sim.runUntilIdle();
    index.captureIfNeeded({c, a, b}, c);
    EXPECT_EQ(runner.pendingCount(), 0u);
    EXPECT_EQ(index.results("").size(), 6u);
    EXPECT_EQ(changes, 1);

    index.reset();
    EXPECT_TRUE(index.results("").empty());
    b1->set(AXName::title, AXValue{std::string("renamed")});
    index.captureIfNeeded({c, a, b}, c);
    sim.runUntilIdle();
    EXPECT_EQ(titles(index.results("renamed")), (std::vector<std::string>{"renamed"}));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(windowLog(), (std::vector<std::string>{"Captured 6 windows from 3 apps in 0 ms",
                                                     "Captured 6 windows from 3 apps in 0 ms"}));
}

TEST_F(WindowIndexTest, ACaptureThatEndsAfterTheHideIsDropped) {
    WindowIndex index;
    int changes = 0;
    index.onIndexChanged = [&] { ++changes; };

    // Finished reading, but the reply arrives after the hide.
    index.captureIfNeeded({c, a, b}, c);
    runner.runAll();
    index.reset();
    sim.executor().runUntilIdle();
    EXPECT_TRUE(index.results("").empty());

    // Still queued at the hide: it stops before asking anything.
    index.captureIfNeeded({c, a, b}, c);
    index.reset();
    const auto asked = apps[101]->messageCount();
    sim.runUntilIdle();
    EXPECT_EQ(apps[101]->messageCount(), asked);
    EXPECT_TRUE(index.results("").empty());
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(windowLog().empty());
}

TEST_F(WindowIndexTest, NothingIsCapturedWithoutTrust) {
    sim.accessibility().setTrusted(false);
    WindowIndex index;
    index.captureIfNeeded({c, a, b}, c);
    EXPECT_EQ(runner.postedCount(), 0u);
    sim.runUntilIdle();
    EXPECT_TRUE(index.results("").empty());
    EXPECT_TRUE(windowLog().empty());
}

TEST_F(WindowIndexTest, ApplicationsAnsweringOutOfOrderKeepTheirOrder) {
    WindowIndex index;
    index.captureIfNeeded({c, a, b}, nullptr);
    runner.runTask(2);
    runner.runTask(1);
    sim.executor().runUntilIdle();
    EXPECT_TRUE(index.results("").empty()); // not applied before every application answered
    runner.runTask(0);
    sim.executor().runUntilIdle();
    EXPECT_EQ(titles(index.results("")), (std::vector<std::string>{"c1", "a1", "b1", "c2", "a2", "a3"}));
}

TEST_F(WindowIndexTest, TheLogLineGivesTheTimeTaken) {
    a1->setOnMessage([this](const std::string&) { sim.executor().advance(250ms); });
    WindowIndex index;
    index.captureIfNeeded({c, a, b}, nullptr);
    sim.runUntilIdle();
    EXPECT_EQ(windowLog(), (std::vector<std::string>{"Captured 6 windows from 3 apps in 250 ms"}));
}

TEST_F(WindowIndexTest, ACaptureEndsAtItsDeadlineWithWhatItFound) {
    std::vector<Node> slow;
    for (int i = 0; i < 10; ++i) {
        auto node = window(101, "slow " + std::to_string(i));
        node->setOnMessage([this](const std::string&) { sim.executor().advance(1s); });
        slow.push_back(node);
    }
    setWindows(101, slow);
    WindowIndex index;
    index.captureIfNeeded({c, a, b}, nullptr);
    sim.runUntilIdle();

    // C answers at once; A's windows take a second each, so three fit; B comes after the deadline.
    EXPECT_EQ(titles(index.results("")),
              (std::vector<std::string>{"c1", "slow 0", "c2", "slow 1", "slow 2"}));
    EXPECT_EQ(slow[3]->messageCount(), 0u);
    EXPECT_EQ(windowLog(), (std::vector<std::string>{"Captured 5 windows from 3 apps in 3000 ms"}));
}

TEST_F(WindowIndexTest, RunningARowUnminimizesRaisesAndActivates) {
    c2->set(AXName::minimized, AXValue{true});
    WindowIndex index;
    index.captureIfNeeded({c}, nullptr);
    sim.runUntilIdle();
    const auto rows = index.results("c2");
    ASSERT_EQ(rows.size(), 1u);
    rows[0].item.run();
    sim.runUntilIdle();

    const auto written = c2->writtenAttributes();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].first, AXName::minimized);
    EXPECT_EQ(written[0].second.asBool(), false);
    EXPECT_EQ(written[1].first, AXName::main);
    EXPECT_EQ(written[1].second.asBool(), true);
    EXPECT_EQ(c2->performedActions(), (std::vector<std::string>{"AXRaise"}));
    ASSERT_EQ(ws.activated.size(), 1u);
    EXPECT_EQ(*ws.activated[0], *c);
    EXPECT_TRUE(ws.openedApplications.empty());

    // A window that is not minimized is only made main and raised.
    index.results("c1")[0].item.run();
    sim.runUntilIdle();
    ASSERT_EQ(c1->writtenAttributes().size(), 1u);
    EXPECT_EQ(c1->writtenAttributes()[0].first, AXName::main);
    EXPECT_EQ(sim.logging().entries().size(), 1u); // only the capture line
}

TEST_F(WindowIndexTest, AFailedRaiseIsLoggedAndOnlyARunningApplicationIsActivated) {
    WindowIndex index;
    index.captureIfNeeded({c, a}, nullptr);
    sim.runUntilIdle();

    c1->setActionResult(AXName::raise, AXError::cannotComplete);
    index.results("c1")[0].item.run();
    sim.runUntilIdle();
    EXPECT_EQ(sim.logging().entries().back().level, LogLevel::error);
    EXPECT_EQ(windowLog().back(), "Raise failed for a window of C");
    ASSERT_EQ(ws.activated.size(), 1u);
    EXPECT_EQ(*ws.activated[0], *c);

    // The application quit between the capture and the run: it is not launched again.
    ws.quitApp(a);
    a1->setFailure(AXError::invalidElement);
    index.results("a1")[0].item.run();
    sim.runUntilIdle();
    EXPECT_EQ(windowLog().back(), "Raise failed for a window of A");
    EXPECT_EQ(ws.activated.size(), 1u);
    EXPECT_TRUE(ws.openedApplications.empty());
}
