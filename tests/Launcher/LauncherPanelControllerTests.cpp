#include "Launcher/LauncherPanelController.hpp"

#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace velto {
namespace {

Screen makeScreen(std::uint32_t id, Rect frame, Rect visible) {
    Screen screen;
    screen.identifier = id;
    screen.name = "Screen " + std::to_string(id);
    screen.frame = frame;
    screen.visibleFrame = visible;
    return screen;
}

const Screen firstScreen = makeScreen(1, {{0, 0}, {1440, 900}}, {{0, 25}, {1440, 875}});
const Screen secondScreen = makeScreen(2, {{1440, 0}, {1920, 1080}}, {{1440, 0}, {1920, 1080}});

class LauncherPanelControllerTests : public ::testing::Test {
protected:
    LauncherPanelControllerTests() {
        sim.screens().screenList = {firstScreen};
        sim.screens().mouse = {700, 500};
        controller = std::make_unique<LauncherPanelController>(
            content, [this] { ++resignKeyCalls; }, [](const PanelPlacement&) {});
    }

    SimPanelWindow& panel() { return *sim.panelWindows().last(); }
    std::vector<std::string> lines() { return sim.logging().messages("panel"); }
    long audits() {
        auto logged = lines();
        return std::count_if(logged.begin(), logged.end(),
                             [](const std::string& l) { return l.find("AppKit says") != std::string::npos; });
    }
    void beginDrag(Point pointer) {
        sim.screens().mouse = pointer;
        controller->setDragStart(controller->frame().origin, pointer);
        controller->clearSnapping();
    }
    bool dragTo(Point pointer) {
        sim.screens().mouse = pointer;
        return controller->updateDrag(std::nullopt);
    }

    SimPlatform sim;
    std::shared_ptr<PanelContent> content = std::make_shared<PanelContent>();
    int resignKeyCalls = 0;
    std::unique_ptr<LauncherPanelController> controller;
};

TEST_F(LauncherPanelControllerTests, ThePanelIsBuiltByTheRecipeAroundTheContent) {
    ASSERT_EQ(sim.panelWindows().made.size(), 1u);
    EXPECT_EQ(panel().style.contentSize, (Size{660, 64}));
    EXPECT_TRUE(panel().style.canBecomeKey);
    EXPECT_EQ(panel().style.level, 101);
    EXPECT_EQ(panel().behaviour, 337u);
    EXPECT_EQ(panel().content(), content);
    EXPECT_FALSE(panel().visible);
}

TEST_F(LauncherPanelControllerTests, ShowPlacesTheTopEdgeUnroundedAndAResizeReanchorsRounded) {
    controller->show(PanelPlacement{});
    EXPECT_EQ(controller->frame().origin, (Point{390, 643.5}));
    EXPECT_TRUE(panel().visible);
    EXPECT_TRUE(panel().key);
    EXPECT_EQ(controller->presentationScreen()->identifier, 1u);
    panel().resizeContent({660, 64.4});
    // 25 + 875 - 192.5 - 64.4 = 643.1
    EXPECT_EQ(controller->frame().origin, (Point{390, 643}));
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"Launcher shown at (390.0, 643.5, 660.0, 64.0), key: true"}));
}

TEST_F(LauncherPanelControllerTests, APanelNotYetLaidOutTakesItsContentsSizeBeforeItIsPlaced) {
    panel().frameValue.size = {0, 0};
    panel().contentFittingSize = Size{560, 42};
    controller->show(PanelPlacement{});
    EXPECT_EQ(controller->frame(), (Rect{{440, 25 + 875 - 192.5 - 42}, {560, 42}}));
}

TEST_F(LauncherPanelControllerTests, ShowingFollowsThePointerToAnotherScreen) {
    sim.screens().screenList = {firstScreen, secondScreen};
    controller->show(PanelPlacement{});
    controller->hide();
    sim.screens().mouse = {2000, 1080}; // on the top row of the second screen
    controller->show(PanelPlacement{});
    EXPECT_EQ(controller->presentationScreen()->identifier, 2u);
    EXPECT_EQ(controller->frame().origin, (Point{1440 + 960 - 330, 1080 - 0.22 * 1080 - 64}));
}

TEST_F(LauncherPanelControllerTests, ADetachedScreenGivesWayToTheScreenThePanelIsOnThenThePointer) {
    sim.screens().screenList = {firstScreen, secondScreen};
    sim.screens().mouse = {2000, 500};
    controller->show(PanelPlacement{});
    // The second screen goes; the panel still lies on where it was, which the new first screen covers.
    Screen wide = makeScreen(3, {{0, 0}, {3360, 1080}}, {{0, 0}, {3360, 1080}});
    sim.screens().screenList = {wide};
    panel().resizeContent({660, 100});
    EXPECT_EQ(controller->frame().origin,
              (Point{std::round(0.5 * 3360 - 330), std::round(1080 - 237.6 - 100)}));
    // Off every screen: the screen under the pointer.
    panel().frameValue.origin = {9000, 9000};
    sim.screens().screenList = {firstScreen};
    sim.screens().mouse = {10, 10};
    panel().resizeContent({660, 64});
    EXPECT_EQ(controller->frame().origin, (Point{390, 644}));
}

TEST_F(LauncherPanelControllerTests, WithNoScreenThePanelKeepsItsFrameAndStillShows) {
    sim.screens().screenList.clear();
    panel().frameValue.origin = {12, 34};
    controller->show(PanelPlacement{});
    EXPECT_TRUE(panel().visible);
    EXPECT_EQ(controller->frame().origin, (Point{12, 34}));
    ASSERT_FALSE(lines().empty());
    EXPECT_EQ(lines().front(), "No screen to position on; keeping stale frame (12.0, 34.0, 660.0, 64.0)");
    EXPECT_EQ(sim.logging().entries().front().level, LogLevel::error);
}

TEST_F(LauncherPanelControllerTests, HideLogsOnceAndReentersSafely) {
    controller->show(PanelPlacement{});
    auto before = lines().size();
    // Ordering the key panel out takes its key status away at once; the central controller answers a
    // resign-key dismissal by hiding again.
    int reentered = 0;
    panel().onDidResignKey = [this, &reentered, inner = panel().onDidResignKey] {
        ++reentered;
        controller->hide();
        inner();
    };
    controller->hide();
    auto after = lines();
    EXPECT_EQ(std::vector<std::string>(after.begin() + long(before), after.end()),
              (std::vector<std::string>{"Hidden"}));
    EXPECT_EQ(reentered, 1);
    EXPECT_EQ(resignKeyCalls, 0);
    EXPECT_EQ(std::count(panel().calls.begin(), panel().calls.end(), "orderOut"), 1);
    EXPECT_FALSE(panel().visible);
    // A hidden panel is left alone.
    controller->hide();
    EXPECT_EQ(lines().size(), after.size());
}

TEST_F(LauncherPanelControllerTests, LosingTheKeyboardDismissesOnlyOutsideADragOrAMove) {
    controller->show(PanelPlacement{});
    beginDrag({700, 500});
    panel().loseKey();
    EXPECT_EQ(resignKeyCalls, 0);
    controller->setDragStart(std::nullopt, std::nullopt);
    panel().key = true;
    panel().loseKey();
    EXPECT_EQ(resignKeyCalls, 1);
    EXPECT_EQ(lines().back(), "Resigned key; dismissing");
    auto logged = lines();
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "Resigned key; dismissing"), 1);
    // A late notice for a panel already hidden dismisses nothing.
    controller->hide();
    panel().key = true;
    panel().loseKey();
    EXPECT_EQ(resignKeyCalls, 1);
}

TEST_F(LauncherPanelControllerTests, APanelLeftOnAnotherSpaceIsForcedOverWithoutDismissing) {
    panel().landsOnActiveSpace = false;
    controller->show(PanelPlacement{});
    EXPECT_TRUE(panel().onActiveSpace);
    EXPECT_EQ(resignKeyCalls, 0);
    EXPECT_EQ(sim.panelWindows().made.size(), 1u);
    EXPECT_EQ(panel().behaviour, 337u);
    EXPECT_EQ(std::vector<std::string>(panel().calls.end() - 5, panel().calls.end()),
              (std::vector<std::string>{"orderOut", "behaviour 338", "makeKeyAndOrderFront",
                                        "orderFrontRegardless", "behaviour 337"}));
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"Launcher not on the active Space after ordering front; forcing",
                                        "Launcher shown at (390.0, 643.5, 660.0, 64.0), key: true"}));
}

TEST_F(LauncherPanelControllerTests, AWedgedPanelIsRebuiltAroundTheSameContent) {
    panel().landsOnActiveSpace = false;
    panel().forcedMoveLands = false;
    auto old = sim.panelWindows().made.front();
    controller->show(PanelPlacement{});
    ASSERT_EQ(sim.panelWindows().made.size(), 2u);
    EXPECT_FALSE(old->visible);
    EXPECT_FALSE(old->content());
    EXPECT_FALSE(old->onDidResignKey);
    EXPECT_EQ(panel().content(), content);
    EXPECT_TRUE(panel().visible);
    EXPECT_EQ(controller->frame().origin, (Point{390, 643.5}));
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"Launcher not on the active Space after ordering front; forcing",
                                        "Space assignment is wedged; rebuilding the panel",
                                        "Launcher shown at (390.0, 643.5, 660.0, 64.0), key: true"}));
    // The new panel is the one that answers now.
    panel().loseKey();
    EXPECT_EQ(resignKeyCalls, 1);
}

TEST_F(LauncherPanelControllerTests, TheAuditOfAShowIsCancelledByHideAndReplacedByTheNextShow) {
    panel().occlusionVisible = false;
    controller->show(PanelPlacement{});
    controller->hide();
    sim.advance(seconds(0.5));
    EXPECT_EQ(audits(), 0);
    controller->show(PanelPlacement{});
    sim.advance(seconds(0.05));
    controller->show(PanelPlacement{});
    sim.advance(seconds(0.5));
    EXPECT_EQ(audits(), 1);
}

TEST_F(LauncherPanelControllerTests, ADragMovesSnapsAndRecomputesThePlacement) {
    controller->show(PanelPlacement{});
    beginDrag({700, 500});
    // 55 to the right, 100 up: near no guide.
    EXPECT_FALSE(dragTo({755, 600}));
    EXPECT_EQ(controller->frame().origin, (Point{445, 743.5}));
    // Back near the centre: engages x at 390.
    EXPECT_TRUE(dragTo({710, 600}));
    EXPECT_EQ(controller->frame().origin, (Point{390, 743.5}));
    auto placement = controller->placement();
    EXPECT_DOUBLE_EQ(placement.relativeCenterX, 0.5);
    EXPECT_DOUBLE_EQ(placement.relativeTop, (900 - (743.5 + 64)) / 875.0);
    // Held for the hold, on the steady clock.
    EXPECT_TRUE(dragTo({740, 600}));
    EXPECT_EQ(controller->frame().origin.x, 390);
    sim.advance(seconds(0.85));
    EXPECT_FALSE(dragTo({740, 600}));
    EXPECT_EQ(controller->frame().origin.x, 430);
}

TEST_F(LauncherPanelControllerTests, ADragIsClampedIntoTheVisibleFrame) {
    controller->show(PanelPlacement{});
    beginDrag({700, 500});
    dragTo({-2000, 5000});
    EXPECT_EQ(controller->frame().origin, (Point{0, 900 - 64}));
    EXPECT_DOUBLE_EQ(controller->placement().relativeTop, 0);
}

TEST_F(LauncherPanelControllerTests, WithoutADragOrAScreenAStepDoesNothing) {
    controller->show(PanelPlacement{});
    auto origin = controller->frame().origin;
    EXPECT_FALSE(dragTo({100, 100}));
    EXPECT_EQ(controller->frame().origin, origin);
    beginDrag({700, 500});
    sim.screens().screenList.clear();
    EXPECT_FALSE(dragTo({100, 100}));
    EXPECT_EQ(controller->frame().origin, origin);
}

TEST_F(LauncherPanelControllerTests, DraggingOntoAnotherScreenReleasesTheOldScreensGuides) {
    // A narrower screen above the first: its centring guide is x 320, the first screen's 390.
    Screen above = makeScreen(2, {{0, 900}, {1300, 800}}, {{0, 900}, {1300, 800}});
    sim.screens().screenList = {firstScreen, above};
    controller->show(PanelPlacement{});
    beginDrag({700, 500});
    EXPECT_TRUE(dragTo({700, 500}));
    ASSERT_EQ(controller->snapper().horizontal.guide, 390);
    // Straight up onto the other screen, away from its guides: the first screen's guide holds nothing there.
    EXPECT_FALSE(dragTo({700, 1400}));
    EXPECT_EQ(controller->presentationScreen()->identifier, 2u);
    EXPECT_FALSE(controller->snapper().horizontal.guide);
    EXPECT_FALSE(dragTo({730, 1400}));
    EXPECT_EQ(controller->frame().origin, (Point{420, 1543.5}));
    EXPECT_DOUBLE_EQ(controller->placement().relativeCenterX, (420 + 330) / 1300.0);
    EXPECT_DOUBLE_EQ(controller->placement().relativeTop, (1700 - (1543.5 + 64)) / 800.0);
}

} // namespace
} // namespace velto
