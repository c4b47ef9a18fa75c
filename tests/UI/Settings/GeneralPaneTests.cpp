// The General pane's warnings and toggles on Qt's offscreen platform, over the controller on the simulated
// platform: a warning the model gives shows as a warning line under its row and goes with its cause, and a
// setting changed elsewhere redraws its toggle without writing it back.

#include "UI/Settings/GeneralPane.hpp"

#include "App/VeltoController.hpp"
#include "Platform/Sim/SimPlatform.hpp"
#include "UI/QtApplication.hpp"
#include "UI/Settings/WarningLines.hpp"

#include <QCheckBox>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace velto {
namespace {

class GeneralPaneTest : public ::testing::Test {
protected:
    QApplication& app = qtApplication(); // before any widget
    SimPlatform sim;
    VeltoController controller;
    VeltoSettings& settings = controller.settings();
};

TEST_F(GeneralPaneTest, AShortcutTakenByTheDesktopShowsAWarningLineThatGoesWithTheShortcutRow) {
    // A desktop that names its own shortcuts: Super+Space opens its search.
    sim.eventTap().symbolicHotKeys = false;
    sim.eventTap().shortcutOwners = [](std::uint16_t key, std::uint64_t modifiers) {
        return key == 49 && modifiers == std::uint64_t(ModifierFlag::command)
                   ? std::optional<std::string>("the desktop's search")
                   : std::nullopt;
    };
    settings.activation.set(Activation::keyCombo);
    settings.keyCombo.set(KeyCombo(49, ModifierFlag::command));
    GeneralPane pane(controller, {});
    pane.show();
    ASSERT_NE(pane.shortcutWarning(), nullptr);
    EXPECT_EQ(
        pane.shortcutWarning()->texts(),
        std::vector<std::string>{"⌘Space is the system shortcut for the desktop's search. Turn it off in "
                                 "the desktop's keyboard settings, or pick another combination."});
    EXPECT_TRUE(pane.shortcutWarning()->isVisible());

    settings.activation.set(Activation::rightOption);
    EXPECT_TRUE(pane.shortcutWarning()->texts().empty());
    EXPECT_FALSE(pane.shortcutWarning()->isVisible());
}

TEST_F(GeneralPaneTest, TogglesFollowTheirSettingsWithoutWritingThemBack) {
    GeneralPane pane(controller, {});
    pane.show();
    struct Case {
        const char* name;
        QCheckBox* box;
        VeltoSettings::Setting<bool>& setting;
    };
    const Case cases[] = {{"hyper", pane.hyperToggle(), settings.capsLockIsHyper},
                          {"switcher", pane.switcherToggle(), settings.showsAppSwitcher},
                          {"command-tab", pane.commandTabToggle(), settings.replacesCommandTab}};
    for (const auto& each : cases) {
        const bool before = each.setting();
        ASSERT_EQ(each.box->isChecked(), before) << each.name;
        const auto writes = sim.userDefaults().writeCount();
        each.setting.set(!before);
        EXPECT_EQ(each.box->isChecked(), !before) << each.name;
        EXPECT_EQ(sim.userDefaults().writeCount(), writes + 1) << each.name; // the change itself, no echo

        each.box->click();
        EXPECT_EQ(each.setting(), before) << each.name;
        EXPECT_EQ(sim.userDefaults().writeCount(), writes + 2) << each.name;
    }
}

} // namespace
} // namespace velto
