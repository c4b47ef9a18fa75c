#include "Hotkey/PermissionDragHelper.hpp"

#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace velto;

namespace {

using Pane = Permissions::SettingsPane;

struct DragCard : ::testing::Test {
    SimPlatform sim;
    RunningApp settingsApp =
        sim.workspace().makeApp(300, Permissions::settingsApplicationIdentifier, "System Settings");

    void SetUp() override {
        // One 1440 x 900 screen whose visible area leaves 25 points at the top and 70 at the bottom.
        sim.screens().screenList = {{1, "Main", Rect{{0, 0}, {1440, 900}}, Rect{{0, 70}, {1440, 805}}, 2}};
        sim.accessibility().setTrusted(false);
        sim.inputMonitoring().accessValue = InputMonitoringAccess::denied;
        sim.panelWindows().onMake = [](SimPanelWindow& panel) { panel.contentFittingSize = Size{320, 80}; };
        PermissionDragHelper::setCardMaker(
            [](Pane, std::function<void()>) { return std::make_shared<PanelContent>(); });
    }
    void TearDown() override {
        PermissionDragHelper::close();
        PermissionDragHelper::setCardMaker({});
    }

    // A settings window in the window list's coordinates (y down from the top of the primary screen).
    static WindowInfo window(double x, double top, double width, double height, int pid = 300,
                             int layer = 0) {
        WindowInfo info;
        info.ownerProcessIdentifier = pid;
        info.layer = layer;
        info.bounds = Rect{{x, top}, {width, height}};
        return info;
    }
    void openSettings(std::vector<WindowInfo> windows) {
        sim.workspace().addRunning(settingsApp);
        sim.windowList().windows = std::move(windows);
    }
    SimPanelWindow* card() const { return static_cast<SimPanelWindow*>(PermissionDragHelper::panel()); }
    void wait(double s) { sim.advance(seconds(s)); }
};

} // namespace

TEST_F(DragCard, FollowsTheLargestSettingsWindowOnWhicheverSideHasRoom) {
    // A small window in front, the large one behind it, one of another layer and one of another process.
    openSettings({window(100, 100, 300, 200), window(200, 150, 700, 500), window(0, 0, 1400, 800, 300, 3),
                  window(0, 0, 1400, 800, 77)});
    PermissionDragHelper::show(Pane::accessibility);
    ASSERT_NE(card(), nullptr);
    EXPECT_FALSE(card()->visible) << "not before the first tick";
    sim.runUntilIdle();
    ASSERT_TRUE(card()->visible);
    EXPECT_FALSE(card()->style.canBecomeKey);
    EXPECT_EQ(card()->style.level, 3);
    EXPECT_EQ(card()->behaviour, 337u);
    // Right of the window, bottoms aligned: the window's bottom is 900 - 650 = 250 in screen coordinates.
    EXPECT_EQ(card()->frame().origin, (Point{912, 250}));

    struct Case {
        const char* name;
        WindowInfo window;
        Point origin;
    };
    const Case cases[] = {
        {"no room on the right: left", window(800, 100, 500, 400), {468, 400}},
        {"room on neither side: inside the lower-right corner", window(100, 100, 1300, 500), {1060, 320}},
        {"below the visible area: raised to its bottom", window(100, 400, 500, 480), {612, 70}},
    };
    for (const auto& c : cases) {
        sim.windowList().windows = std::vector<WindowInfo>{c.window};
        wait(0.25);
        EXPECT_EQ(card()->frame().origin, c.origin) << c.name;
    }
}

TEST_F(DragCard, NoSettingsWindowClosesTenSecondsAfterTheShow) {
    PermissionDragHelper::show(Pane::inputMonitoring);
    wait(9.9);
    ASSERT_NE(card(), nullptr);
    EXPECT_FALSE(card()->visible);
    wait(0.5);
    EXPECT_EQ(card(), nullptr);

    // Running, but with its window minimised (no on-screen window): the same.
    openSettings({});
    PermissionDragHelper::show(Pane::inputMonitoring);
    wait(10.5);
    EXPECT_EQ(card(), nullptr);
}

TEST_F(DragCard, AWindowLostHidesTheCardAndClosesItAfterThirtySeconds) {
    openSettings({window(200, 150, 700, 500)});
    PermissionDragHelper::show(Pane::accessibility);
    sim.runUntilIdle();
    ASSERT_TRUE(card()->visible);
    sim.windowList().windows = std::vector<WindowInfo>{};
    wait(0.25);
    EXPECT_FALSE(card()->visible);
    wait(20);
    sim.windowList().windows = std::vector<WindowInfo>{window(200, 150, 700, 500)};
    wait(0.25);
    EXPECT_TRUE(card()->visible) << "back within 30 s";
    // Gone again: the loss is counted from this moment, not the first one.
    sim.windowList().windows = std::vector<WindowInfo>{};
    wait(29.5);
    ASSERT_NE(card(), nullptr);
    wait(1);
    EXPECT_EQ(card(), nullptr);
}

TEST_F(DragCard, AGrantClosesItWithinFourTicks) {
    openSettings({window(200, 150, 700, 500)});
    PermissionDragHelper::show(Pane::accessibility);
    sim.runUntilIdle();
    ASSERT_TRUE(card()->visible);
    wait(0.25);
    sim.accessibility().setTrusted(true);
    SimPanelWindow* shown = card();
    wait(0.75);
    EXPECT_EQ(card(), nullptr);
    EXPECT_FALSE(shown == nullptr);

    // Granted already: closed by the first tick, before it comes on screen.
    PermissionDragHelper::show(Pane::accessibility);
    auto* panel = card();
    sim.runUntilIdle();
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(std::count(panel->calls.begin(), panel->calls.end(), "orderFrontRegardless"), 0);
}

TEST_F(DragCard, ANewShowOrTheCloseButtonEndsTheCardAtOnce) {
    openSettings({window(200, 150, 700, 500)});
    std::function<void()> closeButton;
    PermissionDragHelper::setCardMaker([&](Pane, std::function<void()> onClose) {
        closeButton = onClose;
        return std::shared_ptr<PanelContent>();
    });
    PermissionDragHelper::show(Pane::accessibility);
    sim.runUntilIdle();
    auto* first = card();
    PermissionDragHelper::show(Pane::inputMonitoring);
    EXPECT_NE(card(), first);
    EXPECT_FALSE(first->visible);
    EXPECT_EQ(sim.panelWindows().made.size(), 2u);
    sim.runUntilIdle();
    ASSERT_NE(card(), nullptr);
    ASSERT_TRUE(card()->visible);
    closeButton();
    EXPECT_EQ(card(), nullptr);
    // Its follow task wakes to nothing.
    wait(1);
    EXPECT_EQ(sim.panelWindows().made.size(), 2u);
}

TEST_F(DragCard, TheLimitsRunOnTheSteadyClockAlone) {
    PermissionDragHelper::show(Pane::inputMonitoring);
    // The wall clock jumping back an hour neither keeps the card nor ends it early.
    sim.clock().setNow(sim.clock().now() - std::chrono::hours(1));
    wait(5);
    EXPECT_NE(card(), nullptr);
    sim.clock().setNow(sim.clock().now() + std::chrono::hours(2));
    wait(0.25);
    EXPECT_NE(card(), nullptr);
    wait(5.5);
    EXPECT_EQ(card(), nullptr);
}
