#include "Settings/GeneralSettingsModel.hpp"

#include "App/SimMappingTool.hpp"
#include "App/VeltoController.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

using namespace velto;

namespace {

constexpr std::uint64_t command = ModifierFlag::command;
constexpr std::uint64_t option = ModifierFlag::option;

class GeneralSettingsModelTest : public ::testing::Test {
protected:
    SimPlatform sim;
    MappingTool tool;
    std::unique_ptr<VeltoController> controller;
    int applied = 0;
    int refreshed = 0;
    std::vector<Permissions::SettingsPane> granted;
    int troubleshooting = 0;
    std::unique_ptr<GeneralSettingsModel> model;

    void SetUp() override {
        tool.install(sim);
        controller = std::make_unique<VeltoController>();
        model = makeModel();
    }

    std::unique_ptr<GeneralSettingsModel> makeModel() {
        return std::make_unique<GeneralSettingsModel>(
            *controller,
            GeneralSettingsModel::Actions{[this](Permissions::SettingsPane pane) { granted.push_back(pane); },
                                          [this] { ++troubleshooting; }},
            SettingsFollowUps{[this] { ++applied; }, [this] { ++refreshed; }});
    }

    VeltoSettings& settings() { return controller->settings(); }

    // The system's Spotlight shortcut (Command-Space), switched on or off.
    void setSpotlight(bool enabled) {
        PropertyDictionary entry{
            {"enabled", enabled},
            {"value", PropertyDictionary{{"parameters", PropertyArray{std::int64_t(32), std::int64_t(49),
                                                                      std::int64_t(1048576)}},
                                         {"type", "standard"}}}};
        sim.userDefaults().setDomainValue("com.apple.symbolichotkeys", "AppleSymbolicHotKeys",
                                          PropertyDictionary{{"64", entry}});
    }
};

} // namespace

TEST_F(GeneralSettingsModelTest, EachActivationExplainsItselfAndNamesItsInputMonitoringNeed) {
    struct Case {
        Activation activation;
        bool hyper;
        std::string explanation;
        std::string inputDetail;
        bool shortcutRow;
    };
    const Case cases[] = {
        {Activation::rightCommand, false,
         "Tap and release Right Super on its own. Held down, or combined with another key, it behaves "
         "normally.",
         "Optional. Improves reliability of key detection.", false},
        {Activation::rightOption, false,
         "Tap and release Right Alt on its own. Held down, or combined with another key, it behaves "
         "normally.",
         "Optional. Improves reliability of key detection.", false},
        {Activation::rightControl, true,
         "Tap and release Right Control on its own. Held down, or combined with another key, it behaves "
         "normally.",
         "Optional. Improves reliability of key detection.", false},
        {Activation::capsLock, true,
         "Tapping Caps Lock opens Velto. Holding it with another key sends Hyper instead, so both behaviours "
         "coexist.",
         "Required to stop Caps Lock from engaging.", false},
        {Activation::capsLock, false,
         "Tapping Caps Lock opens Velto and the lock never engages. Holding it with another key still works "
         "as "
         "a modifier.",
         "Required to stop Caps Lock from engaging.", false},
        {Activation::keyCombo, false,
         "Velto takes this shortcut system-wide, so other apps stop receiving it.",
         "Required to take the shortcut from other apps.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.activation)));
        settings().activation.set(c.activation);
        settings().capsLockIsHyper.set(c.hyper);
        EXPECT_EQ(model->activationExplanation(), c.explanation);
        auto rows = model->permissionRows();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].title, "Accessibility");
        EXPECT_EQ(rows[0].detail,
                  "Lets Velto watch for the activation key, and read the frontmost app's menus.");
        EXPECT_EQ(rows[1].title, "Input Monitoring");
        EXPECT_EQ(rows[1].detail, c.inputDetail);
        EXPECT_EQ(model->showsShortcutRow(), c.shortcutRow);
    }
    EXPECT_EQ(GeneralSettingsModel::choiceText(Activation::rightCommand), "⌘  Right Super");
    EXPECT_EQ(GeneralSettingsModel::choiceText(Activation::keyCombo), "⌨  Keyboard Shortcut");
    EXPECT_EQ(GeneralSettingsModel::positionText(CommandTabPosition::center), "Centre of the screen");
}

TEST_F(GeneralSettingsModelTest, TheCapsLockFooterFollowsTheTriggerTheSettingAndTheOwner) {
    const std::string base =
        "Hold Caps Lock with another key to send ⌃⌥⌘⇧ with it, so shortcuts bound to Hyper "
        "keep working. Caps Lock stops capitalising while this is on.";
    struct Case {
        Activation activation;
        bool hyper;
        bool owns;
        std::string expected;
    };
    const Case cases[] = {
        {Activation::rightCommand, false, false,
         base + " Turning this on installs a system-wide keyboard remap, which Velto undoes again on quit."},
        {Activation::capsLock, true, true,
         base +
             " Tapping it on its own still opens Velto. Velto installed the system-wide remap and will undo "
             "it on quit."},
        {Activation::capsLock, true, false,
         base + " Tapping it on its own still opens Velto. Another tool had already installed this remap, so "
                "Velto is using it and will leave it in place."},
    };
    for (const auto& c : cases) {
        settings().activation.set(c.activation);
        settings().capsLockIsHyper.set(c.hyper);
        settings().ownsHyperMapping.set(c.owns);
        EXPECT_EQ(model->hyperKeyExplanation(), c.expected);
    }
}

TEST(GeneralSettingsModelBindingTest, EachControlWritesItsSettingThenItsFollowUp) {
    struct Case {
        const char* name;
        std::function<void(GeneralSettingsModel&)> change;
        std::function<bool(VeltoSettings&)> written;
        int applies;
    };
    const Case cases[] = {
        {"trigger", [](auto& m) { m.setActivation(Activation::capsLock); },
         [](auto& s) { return s.activation() == Activation::capsLock; }, 1},
        {"launch combination", [](auto& m) { m.setKeyCombo(KeyCombo(40, command)); },
         [](auto& s) { return s.keyCombo() == KeyCombo(40, command); }, 1},
        {"no launch combination is ignored", [](auto& m) { m.setKeyCombo(std::nullopt); },
         [](auto& s) { return s.keyCombo() == KeyCombo(49, option); }, 0},
        {"picker combination", [](auto& m) { m.setGlyphCombo(KeyCombo(41, command)); },
         [](auto& s) { return s.glyphCombo() == KeyCombo(41, command); }, 1},
        {"picker combination cleared", [](auto& m) { m.setGlyphCombo(std::nullopt); },
         [](auto& s) { return !s.glyphCombo(); }, 1},
        {"Hyper", [](auto& m) { m.setCapsLockIsHyper(true); }, [](auto& s) { return s.capsLockIsHyper(); },
         1},
        {"Command-Tab", [](auto& m) { m.setReplacesCommandTab(true); },
         [](auto& s) { return s.replacesCommandTab(); }, 1},
        {"strip", [](auto& m) { m.setShowsAppSwitcher(true); }, [](auto& s) { return s.showsAppSwitcher(); },
         0},
        {"strip size", [](auto& m) { m.setSwitcherIconSize(40); },
         [](auto& s) { return s.switcherIconSize() == 40; }, 0},
        {"strip background", [](auto& m) { m.setSwitcherHasBackground(false); },
         [](auto& s) { return !s.switcherHasBackground(); }, 0},
        {"switcher size", [](auto& m) { m.setCommandTabIconSize(50); },
         [](auto& s) { return s.commandTabIconSize() == 50; }, 0},
        {"switcher position", [](auto& m) { m.setCommandTabPosition(CommandTabPosition::bottom); },
         [](auto& s) { return s.commandTabPosition() == CommandTabPosition::bottom; }, 0},
        {"login", [](auto& m) { m.setLaunchAtLogin(true); }, [](auto& s) { return s.launchAtLogin(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimPlatform local;
        MappingTool localTool;
        localTool.install(local);
        VeltoController localController;
        int applies = 0;
        int refreshes = 0;
        GeneralSettingsModel local_model(localController, {},
                                         SettingsFollowUps{[&] { ++applies; }, [&] { ++refreshes; }});
        c.change(local_model);
        EXPECT_TRUE(c.written(localController.settings()));
        EXPECT_EQ(applies, c.applies);
        EXPECT_EQ(refreshes, 0);
    }
}

TEST_F(GeneralSettingsModelTest, TheControllersOwnFollowUpReconfiguresTheListener) {
    GeneralSettingsModel wired(*controller);
    const int starts = controller->hotkey().startCount();
    wired.setActivation(Activation::rightOption);
    EXPECT_EQ(controller->hotkey().startCount(), starts + 1);
}

TEST_F(GeneralSettingsModelTest, AClashWithASystemShortcutShowsAtOnceAndGoesWithinASecond) {
    setSpotlight(true);
    settings().activation.set(Activation::keyCombo);
    settings().keyCombo.set(KeyCombo(49, command));
    model = makeModel(); // the pane opens with the clash already shown
    EXPECT_EQ(model->shortcutWarning(), "⌘Space is the system shortcut for Spotlight. Turn it off in the "
                                        "desktop's keyboard settings, or pick another combination.");
    model->appear();
    setSpotlight(false);
    sim.advance(seconds(0.9));
    EXPECT_TRUE(model->shortcutWarning());
    sim.advance(seconds(0.2));
    EXPECT_FALSE(model->shortcutWarning());

    // Recording the Finder search combination names it at once, without the poll.
    model->setKeyCombo(KeyCombo(49, command | option));
    ASSERT_TRUE(model->shortcutWarning());
    EXPECT_NE(model->shortcutWarning()->find("system shortcut for Finder search."), std::string::npos);

    // Another trigger hides the row and its warning; the poll ends with the pane.
    model->setActivation(Activation::rightOption);
    EXPECT_FALSE(model->shortcutWarning());
    model->disappear();
    setSpotlight(true);
    settings().keyCombo.set(KeyCombo(49, command));
    settings().activation.set(Activation::keyCombo);
    sim.advance(seconds(3));
    EXPECT_EQ(model->shortcutConflict(), "Finder search"); // unchanged since the pane went off screen
}

TEST_F(GeneralSettingsModelTest, AGrantGivenWhileShownTurnsItsRowWithinASecond) {
    sim.accessibility().setTrusted(false);
    controller->configureHotkey();
    model->appear();
    EXPECT_FALSE(model->permissionRows()[0].isGranted);
    int told = 0;
    auto subscription = model->changed.connect([&] { ++told; });
    sim.accessibility().setTrusted(true);
    sim.advance(seconds(1));
    EXPECT_TRUE(model->permissionRows()[0].isGranted);
    EXPECT_GT(told, 0);

    model->grant(Permissions::SettingsPane::inputMonitoring);
    model->troubleshoot();
    EXPECT_EQ(granted, std::vector<Permissions::SettingsPane>{Permissions::SettingsPane::inputMonitoring});
    EXPECT_EQ(troubleshooting, 1);
}

TEST_F(GeneralSettingsModelTest, TheListenersFailureShowsAsAWarning) {
    EXPECT_FALSE(model->listenerWarning());
    sim.eventTap().refusal = "Velto needs to be in the input group to hear the keyboard.";
    controller->configureHotkey();
    EXPECT_EQ(model->listenerWarning(), "Velto needs to be in the input group to hear the keyboard.");
}

TEST_F(GeneralSettingsModelTest, TheRemapIsCheckedWhenTheRemapWorkHasEndedNotBefore) {
    // The real follow-up, so that the remap work runs.
    GeneralSettingsModel wired(*controller);
    wired.appear();
    EXPECT_EQ(wired.isHyperMappingActive(), std::nullopt); // Hyper is off: nothing to check

    wired.setCapsLockIsHyper(true);
    ASSERT_TRUE(controller->isApplyingHyperKeyMapping());
    const auto readsBefore = sim.keyRemapping().reads;
    sim.advance(seconds(0.4)); // no guess at how long the remap takes
    sim.runUntilIdle();
    EXPECT_FALSE(controller->isApplyingHyperKeyMapping());
    EXPECT_TRUE(tool.remapInstalled());
    EXPECT_EQ(wired.isHyperMappingActive(), true);
    EXPECT_FALSE(wired.hyperKeyWarning());
    EXPECT_GT(sim.keyRemapping().reads, readsBefore);

    // Someone removes the remap behind Velto's back: the next showing finds it missing.
    tool.mappings().clear();
    wired.disappear();
    wired.appear();
    sim.runUntilIdle();
    EXPECT_EQ(wired.isHyperMappingActive(), false);
    EXPECT_EQ(wired.hyperKeyWarning(),
              "The keyboard remap isn't in place. Toggling this off and on again usually fixes it.");

    // Switching Hyper off hides the warning at once.
    wired.setCapsLockIsHyper(false);
    EXPECT_EQ(wired.isHyperMappingActive(), std::nullopt);
    EXPECT_FALSE(wired.hyperKeyWarning());
    sim.runUntilIdle();
    EXPECT_FALSE(wired.hyperKeyWarning());
}

TEST_F(GeneralSettingsModelTest, ACheckAnsweringAfterThePaneIsGoneWritesNothing) {
    auto wired = std::make_unique<GeneralSettingsModel>(*controller);
    wired->appear();
    wired->setCapsLockIsHyper(true);
    wired.reset();
    sim.runUntilIdle(); // the remap work and any check end with no pane to write into
    EXPECT_TRUE(tool.remapInstalled());
}

TEST(GeneralSettingsModelSizeLabelTest, WholePointsOrADashForNoNumber) {
    EXPECT_EQ(GeneralSettingsModel::sizeLabel(26), "26 pt");
    EXPECT_EQ(GeneralSettingsModel::sizeLabel(26.9), "26 pt");
    EXPECT_EQ(GeneralSettingsModel::sizeLabel(-3.5), "-3 pt");
    EXPECT_EQ(GeneralSettingsModel::sizeLabel(std::nan("")), "– pt");
    EXPECT_EQ(GeneralSettingsModel::sizeLabel(std::numeric_limits<double>::infinity()), "– pt");
    EXPECT_EQ(GeneralSettingsModel::sizeLabel(1e300), "– pt");
}
