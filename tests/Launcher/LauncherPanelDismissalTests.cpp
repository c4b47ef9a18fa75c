// The launcher panel's controller under the central controller, as the application wires them: a click
// elsewhere dismisses the launcher once, and the central controller's hide does not count as a dismissal.

#include "App/VeltoController.hpp"
#include "Launcher/LauncherPanelController.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace velto {
namespace {

class LauncherPanelDismissalTests : public ::testing::Test {
protected:
    LauncherPanelDismissalTests() {
        Neighbours neighbours;
        neighbours.makeLauncherPanel = [](VeltoController&, std::function<void()> onResignKey,
                                          std::function<void(const PanelPlacement&)> onPlacementChanged) {
            return std::make_unique<LauncherPanelController>(
                std::make_shared<PanelContent>(), std::move(onResignKey), std::move(onPlacementChanged));
        };
        controller = std::make_unique<VeltoController>(VeltoController::Components{}, std::move(neighbours));
    }

    long count(const std::string& line) {
        auto lines = sim.logging().messages("panel");
        return std::count(lines.begin(), lines.end(), line);
    }

    SimPlatform sim;
    std::unique_ptr<VeltoController> controller;
};

TEST_F(LauncherPanelDismissalTests, AClickElsewhereDismissesTheLauncherOnce) {
    controller->show("cal");
    auto& panel = *sim.panelWindows().last();
    ASSERT_TRUE(panel.visible);
    panel.loseKey();
    EXPECT_FALSE(panel.visible);
    EXPECT_EQ(controller->query().get(), "");
    EXPECT_EQ(count("Resigned key; dismissing"), 1);
    EXPECT_EQ(count("Hidden"), 1);
}

TEST_F(LauncherPanelDismissalTests, HidingTheKeyPanelIsNoDismissal) {
    controller->show("");
    controller->hide();
    EXPECT_FALSE(sim.panelWindows().last()->visible);
    EXPECT_EQ(count("Hidden"), 1);
    EXPECT_EQ(count("Resigned key; dismissing"), 0);
    controller->toggle();
    controller->toggle();
    EXPECT_EQ(count("Hidden"), 2);
    EXPECT_EQ(count("Resigned key; dismissing"), 0);
}

TEST_F(LauncherPanelDismissalTests, TheEndOfADragStoresWhereThePanelWasLeft) {
    controller->show("");
    sim.screens().mouse = {960, 540};
    controller->beginPanelDrag();
    sim.screens().mouse = {960 - 500, 540 + 100};
    controller->updatePanelDrag();
    controller->endPanelDrag();
    auto stored = controller->settings().panelPlacement();
    EXPECT_NE(stored, PanelPlacement{});
    EXPECT_EQ(stored, dynamic_cast<LauncherPanelController&>(*controller->panel()).placement());
    EXPECT_EQ(sim.userDefaults().string("panelPlacement"), stored.storageValue());
}

} // namespace
} // namespace velto
