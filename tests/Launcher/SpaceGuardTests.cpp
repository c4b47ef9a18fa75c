#include "Launcher/SpaceGuard.hpp"

#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

namespace velto {
namespace {

class SpaceGuardTests : public ::testing::Test {
protected:
    SpaceGuardTests() {
        sim.screens().screenList.clear();
        Screen screen;
        screen.identifier = 1;
        screen.frame = Rect{{0, 0}, {1440, 900}};
        screen.visibleFrame = Rect{{0, 25}, {1440, 875}};
        sim.screens().screenList.push_back(screen);
        window->frameValue = Rect{{390, 600}, {660, 64}};
    }

    std::vector<std::string> lines() { return sim.logging().messages("panel"); }
    void showWindow() {
        window->makeKeyAndOrderFront();
        window->calls.clear();
    }

    SimPlatform sim;
    std::shared_ptr<SimPanelWindow> window = std::make_shared<SimPanelWindow>(PanelWindows::Style{});
};

TEST_F(SpaceGuardTests, AWindowOnAnotherSpaceIsPulledOverAfterTheWait) {
    showWindow();
    window->onActiveSpace = false;
    window->behaviour = 4;
    SpaceGuard::ensureOnActiveSpace(window, "Settings");
    sim.advance(seconds(0.11));
    EXPECT_TRUE(lines().empty());
    sim.advance(seconds(0.01));
    EXPECT_EQ(lines(), (std::vector<std::string>{"Settings came up on another Space; pulling it over"}));
    EXPECT_EQ(sim.logging().entries().back().level, LogLevel::error);
    EXPECT_EQ(window->calls, (std::vector<std::string>{"behaviour 1", "orderFrontRegardless", "behaviour 4",
                                                       "makeKeyAndOrderFront"}));
}

TEST_F(SpaceGuardTests, AWindowClosedOrAlreadyOnTheActiveSpaceIsLeftAlone) {
    showWindow();
    SpaceGuard::ensureOnActiveSpace(window, "Settings");
    auto closed = std::make_shared<SimPanelWindow>(PanelWindows::Style{});
    closed->onActiveSpace = false;
    SpaceGuard::ensureOnActiveSpace(closed, "What's New");
    sim.advance(seconds(1));
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(window->calls.empty());
    EXPECT_TRUE(closed->calls.empty());
}

TEST_F(SpaceGuardTests, AnOccludedPanelWithoutAWindowNumberIsAudited) {
    showWindow();
    window->occlusionVisible = false;
    window->windowListFlag = std::nullopt;
    auto task = SpaceGuard::auditLater(window, "Launcher", [] { return true; });
    sim.advance(seconds(0.12));
    EXPECT_EQ(lines(), (std::vector<std::string>{"Launcher: AppKit says on the active Space, but occlusion "
                                                 "visible = false, window list on-screen = nil"}));
}

TEST_F(SpaceGuardTests, TheAuditWritesTheWindowListFlag) {
    showWindow();
    window->windowListFlag = false;
    SpaceGuard::auditLater(window, "⌘⇥ switcher", [] { return true; });
    sim.advance(seconds(0.12));
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"⌘⇥ switcher: AppKit says on the active Space, but occlusion "
                                        "visible = true, window list on-screen = Optional(false)"}));
}

TEST_F(SpaceGuardTests, TheAuditStaysSilentWhenAllIsWellOrItHasNothingToCheck) {
    struct Case {
        const char* name;
        std::function<void(SimPanelWindow&)> script;
        bool stillShown;
        bool cancel;
    };
    const Case cases[] = {
        {"well", [](SimPanelWindow&) {}, true, false},
        {"list flag absent", [](SimPanelWindow& w) { w.windowListFlag = std::nullopt; }, true, false},
        {"not still shown", [](SimPanelWindow& w) { w.occlusionVisible = false; }, false, false},
        {"cancelled", [](SimPanelWindow& w) { w.occlusionVisible = false; }, true, true},
        {"hidden", [](SimPanelWindow& w) { w.visible = false; }, true, false},
        {"off the active Space",
         [](SimPanelWindow& w) {
             w.onActiveSpace = false;
             w.occlusionVisible = false;
         },
         true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = std::make_shared<SimPanelWindow>(PanelWindows::Style{});
        panel->makeKeyAndOrderFront();
        c.script(*panel);
        bool shown = c.stillShown;
        auto task = SpaceGuard::auditLater(panel, "Launcher", [shown] { return shown; });
        if (c.cancel) {
            task.cancel();
        }
        sim.advance(seconds(0.2));
        EXPECT_TRUE(lines().empty());
    }
    // A panel gone before the wait is over is not looked at.
    auto gone = std::make_shared<SimPanelWindow>(PanelWindows::Style{});
    gone->makeKeyAndOrderFront();
    gone->occlusionVisible = false;
    SpaceGuard::auditLater(gone, "Launcher", [] { return true; });
    gone.reset();
    sim.advance(seconds(0.2));
    EXPECT_TRUE(lines().empty());
}

TEST_F(SpaceGuardTests, PresentationLines) {
    showWindow();
    SpaceGuard::logPresentation(*window, "Launcher");
    window->onActiveSpace = false;
    SpaceGuard::logPresentation(*window, "Launcher");
    window->onActiveSpace = true;
    window->frameValue = Rect{{5000, 5000}, {660, 64}};
    SpaceGuard::logPresentation(*window, "Launcher");
    sim.screens().screenList.clear();
    window->frameValue = Rect{{390, 600.5}, {660, 64}};
    SpaceGuard::logPresentation(*window, "Launcher");
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "Launcher shown at (390.0, 600.0, 660.0, 64.0), key: true",
                           "Launcher shown at (390.0, 600.0, 660.0, 64.0) but NOT on the active Space",
                           "Launcher shown OFF-SCREEN at (5000.0, 5000.0, 660.0, 64.0); screens: [(0.0, 0.0, "
                           "1440.0, 900.0)]",
                           "Launcher shown OFF-SCREEN at (390.0, 600.5, 660.0, 64.0); screens: []",
                       }));
    auto entries = sim.logging().entries();
    EXPECT_EQ(entries[0].level, LogLevel::defaultLevel);
    EXPECT_EQ(entries[1].level, LogLevel::error);
    EXPECT_EQ(entries[2].level, LogLevel::error);
}

} // namespace
} // namespace velto
