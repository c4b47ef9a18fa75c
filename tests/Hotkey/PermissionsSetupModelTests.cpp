#include "Hotkey/PermissionsSetupModel.hpp"

#include "Model/VeltoSettings.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

using namespace velto;

namespace {

using Health = HotkeyManager::Health;
using Model = PermissionsSetupModel;
using Action = Model::Callout::Action;

Model::Facts facts(Health health, bool trusted = true, bool inputMonitoring = true) {
    Model::Facts f;
    f.health = health;
    f.isAccessibilityTrusted = trusted;
    f.hasInputMonitoring = inputMonitoring;
    f.canRelaunch = true;
    return f;
}

Model::Facts withReset(Model::Facts f) {
    f.canReset = true;
    f.hasPrivacySettings = true;
    return f;
}

} // namespace

TEST(PermissionsSetupContent, StepsTestLineAndClosingButtonFollowTheFacts) {
    Model::State opened;
    opened.activationsAtOpen = 5;

    auto missing = facts(Health::needsPermission, false, false);
    missing.activationCount = 5;
    auto c = Model::content(missing, opened);
    EXPECT_EQ(c.title, "Let Velto hear its hotkey");
    EXPECT_EQ(c.subtitle,
              "Velto listens for Right Super in every app. On Linux that needs access to the keyboard.");
    EXPECT_EQ(c.steps[0].title, "Accessibility");
    EXPECT_EQ(c.steps[0].detail,
              "Lets Velto notice Right Super from any app, and read the frontmost app's menus.");
    EXPECT_EQ(c.steps[0].buttonTitle, "Show How");
    EXPECT_EQ(c.steps[1].detail, "Optional. Improves reliability of key detection.");
    EXPECT_EQ(c.testLine, "Once the steps above are done, tap Right Super on its own to check it works.");
    EXPECT_EQ(c.testStyle, Model::TestStyle::waiting);
    EXPECT_EQ(c.callout, std::nullopt);
    EXPECT_EQ(c.resetLink, std::nullopt) << "no reset here";
    EXPECT_EQ(c.closeTitle, "Not Now");
    EXPECT_FALSE(c.closeIsDefault);

    // Where the system keeps privacy lists, the steps open them and the footer offers the reset.
    auto listed = withReset(missing);
    c = Model::content(listed, opened);
    EXPECT_EQ(c.steps[0].buttonTitle, "Open System Settings");
    EXPECT_EQ(c.subtitle, "Velto listens for Right Super in every app. macOS asks you to allow that under "
                          "Privacy & Security.");
    ASSERT_TRUE(c.resetLink);
    EXPECT_EQ(c.resetLink->title, "Already switched on, but not working?");
    EXPECT_EQ(c.resetLink->tooltip,
              "Removes Velto from Accessibility and Input Monitoring so you can grant them again");

    auto healthy = facts(Health::healthy);
    healthy.activationCount = 5;
    c = Model::content(healthy, opened);
    EXPECT_TRUE(c.steps[0].isGranted && c.steps[1].isGranted);
    EXPECT_EQ(c.steps[0].buttonTitle, "");
    EXPECT_EQ(c.testLine, "Tap Right Super on its own now.");
    EXPECT_EQ(c.testStyle, Model::TestStyle::ready);

    // Heard once the count passes the one at opening, never from earlier activations.
    healthy.activationCount = 6;
    c = Model::content(healthy, opened);
    EXPECT_TRUE(c.heard);
    EXPECT_EQ(c.testLine, "Velto heard it. You're all set.");
    EXPECT_EQ(c.closeTitle, "Done");
    EXPECT_TRUE(c.closeIsDefault);
    EXPECT_FALSE(Model::content(healthy, Model::State{}).heard);
}

TEST(PermissionsSetupContent, TheTriggerNamesItsKeyEverywhere) {
    struct Case {
        Activation activation;
        const char* instruction;
        const char* inputMonitoringDetail;
    };
    const Case cases[] = {
        {Activation::rightOption, "Tap Right Alt on its own now.",
         "Optional. Improves reliability of key detection."},
        {Activation::rightControl, "Tap Right Control on its own now.",
         "Optional. Improves reliability of key detection."},
        {Activation::capsLock, "Tap Caps Lock on its own now.", "Required to stop Caps Lock from engaging."},
        {Activation::keyCombo, "Press ⌥Space now.", "Required to take the shortcut from other apps."},
    };
    for (const auto& c : cases) {
        auto f = facts(Health::healthy);
        f.activation = c.activation;
        f.combo = KeyCombo(49, ModifierFlag::option);
        auto content = Model::content(f, Model::State{});
        EXPECT_EQ(content.testLine, c.instruction);
        EXPECT_EQ(content.steps[1].detail, c.inputMonitoringDetail);
    }
    auto caps = facts(Health::needsPermission);
    caps.activation = Activation::capsLock;
    auto content = Model::content(caps, Model::State{});
    EXPECT_EQ(content.steps[0].detail,
              "Lets Velto notice Caps Lock from any app, and read the frontmost app's menus.");
    EXPECT_EQ(content.testLine, "Once the steps above are done, tap Caps Lock on its own to check it works.");
    auto combo = facts(Health::needsPermission);
    combo.activation = Activation::keyCombo;
    combo.combo = KeyCombo(49, ModifierFlag::option);
    EXPECT_EQ(Model::content(combo, Model::State{}).testLine,
              "Once the steps above are done, press ⌥Space to check it works.");
}

TEST(PermissionsSetupContent, CallOutsForEachHealthAndOutcome) {
    struct Case {
        const char* name;
        Model::Facts facts;
        Model::State state;
        std::optional<std::string> label;
        std::string button;
        Action action;
        bool buttonEnabled;
        bool resetLink;
    };
    Model::State resetting;
    resetting.isResetting = true;
    auto refused = facts(Health::staleGrant);
    refused.lastFailure = "Velto could not grab its key.";
    auto relaunchFailed = withReset(facts(Health::suspended));
    relaunchFailed.lastFailure = HotkeyManager::relaunchFailure;
    auto cannotRelaunch = facts(Health::suspended);
    cannotRelaunch.canRelaunch = false;
    const Case cases[] = {
        {"healthy", facts(Health::healthy), {}, std::nullopt, "", Action::none, true, false},
        {"stale grant with a reset",
         withReset(facts(Health::staleGrant)),
         {},
         "System Settings shows Velto as allowed, but macOS isn't honouring it.",
         "Reset and Relaunch",
         Action::reset,
         true,
         false},
        {"stale grant while resetting", withReset(facts(Health::staleGrant)), resetting,
         "System Settings shows Velto as allowed, but macOS isn't honouring it.", "Reset and Relaunch",
         Action::reset, false, false},
        {"stale grant without a reset",
         refused,
         {},
         "Velto is allowed, but its keyboard listener won't start.",
         "",
         Action::none,
         true,
         false},
        {"suspended",
         withReset(facts(Health::suspended)),
         {},
         "Velto switched its keyboard listener off.",
         "Relaunch Velto",
         Action::relaunch,
         true,
         true},
        {"suspended, cannot relaunch",
         cannotRelaunch,
         {},
         "Velto switched its keyboard listener off.",
         "",
         Action::none,
         true,
         false},
        // The reset went through but the program could not reopen itself: that is what the call-out says.
        {"relaunch failed",
         relaunchFailed,
         {},
         "Velto couldn't reopen itself. Quit Velto and open it again.",
         "Relaunch Velto",
         Action::relaunch,
         true,
         true},
    };
    for (const auto& c : cases) {
        auto content = Model::content(c.facts, c.state);
        ASSERT_EQ(content.callout.has_value(), c.label.has_value()) << c.name;
        EXPECT_EQ(content.resetLink.has_value(), c.resetLink) << c.name;
        if (!c.label) {
            continue;
        }
        EXPECT_EQ(content.callout->label, *c.label) << c.name;
        EXPECT_EQ(content.callout->buttonTitle, c.button) << c.name;
        EXPECT_EQ(content.callout->action, c.action) << c.name;
        EXPECT_EQ(content.callout->buttonEnabled, c.buttonEnabled) << c.name;
    }
    EXPECT_EQ(Model::content(refused, {}).callout->explanation, "Velto could not grab its key.");
    EXPECT_EQ(
        Model::content(facts(Health::suspended), {}).callout->explanation,
        "Linux kept stalling it, which slows down every keystroke and click, so Velto stepped aside. This "
        "usually means its permissions changed while it was running. Relaunching picks up where they stand "
        "now.");
}

TEST(PermissionsSetupContent, TheResetNoteShowsOnlyWhereThereIsAReset) {
    Model::State failed;
    failed.resetFailed = true;
    EXPECT_EQ(Model::content(withReset(facts(Health::healthy)), failed).resetFailedNote,
              "Velto couldn't reset its permissions. In System Settings, select Velto, remove it with −, "
              "then click "
              "Open System Settings here to add it back.");
    EXPECT_EQ(Model::content(facts(Health::healthy), failed).resetFailedNote, std::nullopt);
}

namespace {

struct SetupModel : ::testing::Test {
    SimPlatform sim;
    VeltoSettings settings{sim.userDefaults()};
    HotkeyManager hotkey;

    void SetUp() override {
        hotkey.configure(Activation::capsLock, KeyCombo(49, ModifierFlag::option), std::nullopt, false,
                         false);
    }
};

} // namespace

TEST_F(SetupModel, GrantingInTheSettingsShowsWithinASecond) {
    sim.inputMonitoring().accessValue = InputMonitoringAccess::denied;
    hotkey.refreshPermissions();
    settings.activation.set(Activation::capsLock);
    Model model(hotkey, settings);
    EXPECT_FALSE(model.current().get().steps[1].isGranted);
    sim.inputMonitoring().accessValue = InputMonitoringAccess::granted;
    sim.advance(seconds(1));
    EXPECT_TRUE(model.current().get().steps[1].isGranted);
    EXPECT_EQ(model.current().get().testLine, "Tap Caps Lock on its own now.");
}

TEST_F(SetupModel, ARefusedListenerIsNotRebuiltEverySecondWhileTheWindowWatches) {
    sim.eventTap().refusal = "refused";
    sim.accessibility().setTrusted(true);
    hotkey.configure(Activation::rightCommand, KeyCombo(49, ModifierFlag::option), std::nullopt, false,
                     false);
    ASSERT_EQ(hotkey.health(), Health::staleGrant);
    const int created = sim.eventTap().createCount;
    Model model(hotkey, settings);
    for (int second = 0; second < 10; ++second) {
        sim.advance(seconds(1));
    }
    // The 1 s watch and the 2 s poll together try once every 2 s, not at every refresh.
    EXPECT_EQ(sim.eventTap().createCount, created + 5);
    EXPECT_TRUE(hotkey.isPollingPermissions());

    // A permission that changes is acted on at the next refresh, however recent the last try.
    sim.eventTap().refusal.reset();
    sim.inputMonitoring().accessValue = InputMonitoringAccess::denied;
    sim.advance(seconds(1));
    EXPECT_EQ(sim.eventTap().createCount, created + 6);
    EXPECT_TRUE(hotkey.isTapRunning());
}

TEST_F(SetupModel, TheTriggerFiredAfterOpeningIsHeard) {
    hotkey.activationCount.set(3);
    Model model(hotkey, settings);
    EXPECT_FALSE(model.current().get().heard);
    hotkey.activationCount.set(4);
    EXPECT_TRUE(model.current().get().heard);
    EXPECT_EQ(model.current().get().closeTitle, "Done");
}

TEST_F(SetupModel, AFailedResetShowsTheNoteAndAnotherResetClearsIt) {
    sim.workspace().setApplicationPath(Permissions::settingsApplicationIdentifier, "/System/Settings.app");
    sim.processes().setResult(Permissions::resetTool, 1, "");
    Model model(hotkey, settings);
    model.reset();
    EXPECT_TRUE(model.state().isResetting);
    EXPECT_TRUE(hotkey.isSuspended());
    sim.runUntilIdle();
    EXPECT_FALSE(model.state().isResetting);
    EXPECT_TRUE(model.state().resetFailed);
    EXPECT_FALSE(hotkey.isSuspended()) << "the listener is back on";
    EXPECT_TRUE(hotkey.isTapRunning());
    model.reset();
    EXPECT_FALSE(model.state().resetFailed);
    sim.runUntilIdle();
}

TEST_F(SetupModel, AResetWhoseRelaunchFailsSaysSo) {
    sim.processes().setResult(Permissions::resetTool, 0, "");
    sim.workspace().setOpenSucceeds(false);
    Model model(hotkey, settings);
    model.reset();
    sim.runUntilIdle();
    EXPECT_TRUE(sim.userDefaults().boolean(HotkeyManager::regrantKey));
    EXPECT_FALSE(model.state().resetFailed);
    EXPECT_EQ(hotkey.health(), Health::suspended);
    ASSERT_TRUE(model.current().get().callout);
    EXPECT_EQ(model.current().get().callout->label,
              "Velto couldn't reopen itself. Quit Velto and open it again.");
    EXPECT_EQ(sim.application().terminations, 0);
}

TEST_F(SetupModel, TheConfirmationResetsOnlyWhenAgreed) {
    sim.processes().setResult(Permissions::resetTool, 1, "");
    Model model(hotkey, settings);
    model.confirmReset();
    ASSERT_EQ(sim.alerts().shown.size(), 1u);
    EXPECT_EQ(sim.alerts().shown[0].title, "Reset Velto's permissions?");
    EXPECT_EQ(sim.alerts().shown[0].buttons, (std::vector<std::string>{"Reset and Relaunch", "Cancel"}));
    sim.alerts().answer(1);
    sim.runUntilIdle();
    EXPECT_TRUE(sim.processes().commandLines().empty());
    model.confirmReset();
    sim.alerts().answer(0);
    sim.runUntilIdle();
    EXPECT_EQ(sim.processes().commandLines().size(), 2u);
}

TEST_F(SetupModel, AProgramThatIsNoBundleRelaunchesByStartingItselfAgain) {
    sim.application().bundlePath_.reset();
    auto facts = [&] { return Model::facts(hotkey, settings); };
    EXPECT_FALSE(facts().canRelaunch) << "nothing to reopen it from";
    sim.application().canStartNewInstance_ = true;
    EXPECT_TRUE(facts().canRelaunch);

    // Suspended after the stalls: the call-out offers the relaunch, which starts the program and quits.
    sim.eventTap().disableByTimeout();
    sim.advance(seconds(1));
    sim.eventTap().disableByTimeout();
    sim.runUntilIdle();
    ASSERT_EQ(hotkey.health(), Health::suspended);
    Model model(hotkey, settings);
    ASSERT_TRUE(model.current().get().callout);
    EXPECT_EQ(model.current().get().callout->buttonTitle, "Relaunch Velto");
    EXPECT_EQ(model.current().get().callout->action, Action::relaunch);
    model.relaunch();
    sim.runUntilIdle();
    EXPECT_EQ(sim.application().newInstancesStarted, 1);
    EXPECT_TRUE(sim.workspace().openedApplications.empty());
    EXPECT_EQ(sim.application().terminations, 1);

    // A start that fails quits nothing and says so.
    sim.application().newInstanceStarts = false;
    model.relaunch();
    sim.runUntilIdle();
    EXPECT_EQ(sim.application().newInstancesStarted, 2);
    EXPECT_EQ(sim.application().terminations, 1);
    EXPECT_EQ(hotkey.lastFailure(), "Velto couldn't reopen itself. Quit Velto and open it again.");
    EXPECT_EQ(model.current().get().callout->label, hotkey.lastFailure());
}

TEST_F(SetupModel, RelaunchOpensANewInstanceAndQuits) {
    Model model(hotkey, settings);
    model.relaunch();
    sim.runUntilIdle();
    ASSERT_EQ(sim.workspace().openedApplications.size(), 1u);
    EXPECT_EQ(sim.workspace().openedApplications[0].bundlePath, "/Applications/Velto.app");
    EXPECT_TRUE(sim.workspace().openedApplications[0].configuration.createsNewInstance);
    EXPECT_EQ(sim.application().terminations, 1);
}
