#include "Commands/AppSwitcher.hpp"

#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

using namespace velto;
using namespace std::chrono_literals;

namespace {

class AppSwitcherTest : public ::testing::Test {
protected:
    SimPlatform sim;
    SimWorkspace& ws = sim.workspace();
    std::chrono::system_clock::time_point t0 = std::chrono::system_clock::time_point(1'000'000s);
    RunningApp a = ws.makeApp(101, "com.example.a", "A", ActivationPolicy::regular, t0 + 1s);
    RunningApp b = ws.makeApp(102, "com.example.b", "B", ActivationPolicy::regular, t0 + 2s);
    RunningApp c = ws.makeApp(103, "com.example.c", "C", ActivationPolicy::regular, t0 + 3s);
    RunningApp self = ws.makeApp(4242, "app.velto.Velto", "Velto", ActivationPolicy::regular, t0);

    static WindowInfo window(int pid, int layer = 0) {
        WindowInfo w;
        w.layer = layer;
        w.ownerProcessIdentifier = pid;
        return w;
    }

    void SetUp() override {
        for (const auto& app : {a, b, c, self}) {
            ws.addRunning(app);
        }
        // Windows of A (front), B and A again; C is frontmost without windows; a menu-bar layer window of B.
        sim.windowList().windows =
            std::vector<WindowInfo>{window(101), window(102, 25), window(102), window(101)};
        ws.setFrontmost(c);
    }

    static std::vector<std::string> names(const std::vector<RunningApp>& apps) {
        std::vector<std::string> list;
        for (const auto& app : apps) {
            list.push_back(app->localizedName);
        }
        return list;
    }
};

} // namespace

TEST_F(AppSwitcherTest, StartSeedsFromWindowsWithTheFrontmostFirst) {
    AppSwitcher switcher;
    switcher.start();
    EXPECT_EQ(switcher.order(), (std::vector<int>{103, 101, 102}));
    EXPECT_EQ(names(switcher.apps(nullptr)), (std::vector<std::string>{"C", "A", "B"}));
}

TEST_F(AppSwitcherTest, ActivationsReorderButTheProgramItselfIsNeverListed) {
    AppSwitcher switcher;
    switcher.start();
    ws.activateApp(b);
    ws.activateApp(a);
    EXPECT_EQ(names(switcher.apps(nullptr)), (std::vector<std::string>{"A", "B", "C"}));
    ws.activateApp(self);
    EXPECT_EQ(switcher.order().front(), 4242);
    EXPECT_EQ(names(switcher.apps(nullptr)), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(AppSwitcherTest, LaunchedButNeverActivatedComeLastNewestFirst) {
    AppSwitcher switcher;
    switcher.start();
    int changes = 0;
    switcher.onAppsChanged = [&] { ++changes; };
    auto d = ws.makeApp(104, "com.example.d", "D", ActivationPolicy::regular, t0 + 10s);
    auto e = ws.makeApp(105, "com.example.e", "E", ActivationPolicy::regular, t0 + 20s);
    auto undated = ws.makeApp(106, "com.example.f", "F");
    ws.launch(d);
    ws.launch(undated);
    ws.launch(e);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(switcher.order(), (std::vector<int>{103, 101, 102})); // launches do not rank
    EXPECT_EQ(names(switcher.apps(nullptr)), (std::vector<std::string>{"C", "A", "B", "E", "D", "F"}));
}

TEST_F(AppSwitcherTest, QuittingRemovesFromTheOrderAndTellsTheController) {
    AppSwitcher switcher;
    switcher.start();
    int changes = 0;
    switcher.onAppsChanged = [&] { ++changes; };
    ws.quitApp(a);
    EXPECT_EQ(switcher.order(), (std::vector<int>{103, 102}));
    EXPECT_EQ(changes, 1);
    ws.didTerminateApplication.emit(nullptr); // a notice without an application still tells
    EXPECT_EQ(changes, 2);
}

TEST_F(AppSwitcherTest, CurrentApplicationGoesLast) {
    AppSwitcher switcher;
    switcher.start();
    ws.activateApp(c);
    ws.activateApp(b);
    ws.activateApp(a); // order A, B, C
    EXPECT_EQ(names(switcher.apps(b)), (std::vector<std::string>{"A", "C", "B"}));
    auto gone = ws.makeApp(999, "com.example.gone", "Gone");
    EXPECT_EQ(names(switcher.apps(gone)), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(AppSwitcherTest, OnlyRegularApplicationsAreSwitchable) {
    auto agent = ws.makeApp(200, "com.example.agent", "Agent", ActivationPolicy::accessory);
    auto daemon = ws.makeApp(201, "com.example.daemon", "Daemon", ActivationPolicy::prohibited);
    ws.addRunning(agent);
    ws.addRunning(daemon);
    AppSwitcher switcher;
    EXPECT_EQ(names(switcher.apps(nullptr)),
              (std::vector<std::string>{"C", "B", "A"})); // not started: by launch
}

TEST_F(AppSwitcherTest, NoWindowListLeavesTheOrderEmptyButStillFollowsActivations) {
    sim.windowList().windows = std::nullopt;
    AppSwitcher switcher;
    switcher.start();
    EXPECT_TRUE(switcher.order().empty()); // the frontmost is not added either when the list is missing
    ws.activateApp(a);
    EXPECT_EQ(switcher.order(), (std::vector<int>{101}));
}

TEST_F(AppSwitcherTest, StartingTwiceAddsNoSecondObservers) {
    AppSwitcher switcher;
    switcher.start();
    switcher.start();
    int changes = 0;
    switcher.onAppsChanged = [&] { ++changes; };
    ws.launch(ws.makeApp(300, std::nullopt, "X"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ws.didActivateApplication.connectionCount(), 1u);
}

TEST_F(AppSwitcherTest, BadgeNumbers) {
    std::vector<RunningApp> ten;
    for (int i = 0; i < 10; ++i) {
        ten.push_back(ws.makeApp(500 + i, std::nullopt, "App"));
    }
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(AppSwitcher::number(i, ten, nullptr), std::optional<int>(static_cast<int>(i) + 1)) << i;
    }
    EXPECT_EQ(AppSwitcher::number(9, ten, nullptr), std::nullopt);
    EXPECT_EQ(AppSwitcher::number(3, ten, ten[3]), std::nullopt);
    EXPECT_EQ(AppSwitcher::number(4, ten, ten[3]), std::optional<int>(5));
    std::vector<RunningApp> two(ten.begin(), ten.begin() + 2);
    EXPECT_EQ(AppSwitcher::number(2, two, nullptr), std::nullopt);
}
