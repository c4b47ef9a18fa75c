#include "Hotkey/PermissionsSetupModel.hpp"

#include "Model/VeltoSettings.hpp"
#include "Platform/Platform.hpp"

namespace velto {

namespace {

std::string inputMonitoringDetail(Activation activation) {
    switch (activation) {
    case Activation::capsLock:
        return "Required to stop Caps Lock from engaging.";
    case Activation::keyCombo:
        return "Required to take the shortcut from other apps.";
    default:
        return "Optional. Improves reliability of key detection.";
    }
}

// The instructions all start with an ASCII capital ("Press", "Tap").
std::string lowercasedFirst(std::string text) {
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') {
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    }
    return text;
}

PermissionsSetupModel::Callout suspendedCallout(const PermissionsSetupModel::Facts& facts) {
    using Callout = PermissionsSetupModel::Callout;
    Callout callout;
    // A reopening that failed is what the user has to act on now, not the stalls that came before it.
    if (facts.lastFailure == HotkeyManager::relaunchFailure) {
        callout.label = facts.lastFailure;
    } else {
        callout.label = "Velto switched its keyboard listener off.";
        callout.explanation =
            std::string(facts.hasPrivacySettings ? "macOS" : "Linux") +
            " kept stalling it, which slows down every keystroke and click, so Velto stepped aside. This "
            "usually means its permissions changed while it was running. " +
            (facts.canRelaunch ? "Relaunching picks up where they stand now."
                               : "Quit and reopen Velto to pick up where they stand now.");
    }
    if (facts.canRelaunch) {
        callout.buttonTitle = "Relaunch Velto";
        callout.action = Callout::Action::relaunch;
    }
    return callout;
}

PermissionsSetupModel::Callout staleGrantCallout(const PermissionsSetupModel::Facts& facts,
                                                 const PermissionsSetupModel::State& state) {
    using Callout = PermissionsSetupModel::Callout;
    Callout callout;
    if (!facts.canReset) {
        // Nothing to reset here: say what the listener reported.
        callout.label = "Velto is allowed, but its keyboard listener won't start.";
        callout.explanation = facts.lastFailure;
        return callout;
    }
    callout.label = "System Settings shows Velto as allowed, but macOS isn't honouring it.";
    callout.explanation =
        "This happens when the permission was granted to an older build or another copy of "
        "Velto. Resetting removes Velto from both lists and reopens it, so you can switch it "
        "on again from scratch.";
    callout.buttonTitle = "Reset and Relaunch";
    callout.action = Callout::Action::reset;
    callout.buttonEnabled = !state.isResetting;
    return callout;
}

} // namespace

std::string PermissionsSetupModel::activationDescription(Activation activation, const KeyCombo& combo) {
    return activation == Activation::keyCombo ? combo.displayString() : std::string(title(activation));
}

std::string PermissionsSetupModel::activationInstruction(Activation activation, const KeyCombo& combo) {
    if (activation == Activation::keyCombo) {
        return "Press " + combo.displayString();
    }
    return "Tap " + std::string(title(activation)) + " on its own";
}

PermissionsSetupModel::Content PermissionsSetupModel::content(const Facts& facts, const State& state) {
    using Health = HotkeyManager::Health;
    const std::string description = activationDescription(facts.activation, facts.combo);
    const std::string instruction = activationInstruction(facts.activation, facts.combo);
    const std::string requestTitle = facts.hasPrivacySettings ? "Open System Settings" : "Show How";

    Content c;
    c.title = "Let Velto hear its hotkey";
    c.subtitle = "Velto listens for " + description + " in every app. " +
                 (facts.hasPrivacySettings ? "macOS asks you to allow that under Privacy & Security."
                                           : "On Linux that needs access to the keyboard.");
    c.steps[0] = {1,
                  "Accessibility",
                  "Lets Velto notice " + description + " from any app, and read the frontmost app's menus.",
                  facts.isAccessibilityTrusted,
                  facts.isAccessibilityTrusted ? "" : requestTitle,
                  Permissions::SettingsPane::accessibility};
    c.steps[1] = {2,
                  "Input Monitoring",
                  inputMonitoringDetail(facts.activation),
                  facts.hasInputMonitoring,
                  facts.hasInputMonitoring ? "" : requestTitle,
                  Permissions::SettingsPane::inputMonitoring};

    c.heard = state.activationsAtOpen && *state.activationsAtOpen < facts.activationCount;
    if (c.heard) {
        c.testLine = "Velto heard it. You're all set.";
        c.testStyle = TestStyle::heard;
    } else if (facts.health == Health::healthy) {
        c.testLine = instruction + " now.";
        c.testStyle = TestStyle::ready;
    } else {
        c.testLine = "Once the steps above are done, " + lowercasedFirst(instruction) + " to check it works.";
        c.testStyle = TestStyle::waiting;
    }

    if (facts.health == Health::staleGrant) {
        c.callout = staleGrantCallout(facts, state);
    } else if (facts.health == Health::suspended) {
        c.callout = suspendedCallout(facts);
    }
    if (state.resetFailed && facts.canReset) {
        c.resetFailedNote =
            "Velto couldn't reset its permissions. In System Settings, select Velto, remove it "
            "with −, then click Open System Settings here to add it back.";
    }
    // The stale-grant call-out carries its own reset button.
    if (facts.canReset && facts.health != Health::staleGrant) {
        c.resetLink =
            ResetLink{"Already switched on, but not working?",
                      "Removes Velto from Accessibility and Input Monitoring so you can grant them again",
                      !state.isResetting};
    }
    c.closeTitle = c.heard ? "Done" : "Not Now";
    c.closeIsDefault = c.heard;
    return c;
}

PermissionsSetupModel::Facts PermissionsSetupModel::facts(const HotkeyManager& hotkey,
                                                          const VeltoSettings& settings) {
    Facts f;
    f.health = hotkey.health();
    f.isAccessibilityTrusted = hotkey.isAccessibilityTrusted.get();
    f.hasInputMonitoring = hotkey.hasInputMonitoring();
    f.activation = settings.activation();
    f.combo = settings.keyCombo();
    f.activationCount = hotkey.activationCount.get();
    f.lastFailure = hotkey.lastFailure();
    f.canReset = Permissions::canReset();
    f.canRelaunch = HotkeyManager::canRelaunch();
    f.hasPrivacySettings = Permissions::hasPrivacySettings();
    return f;
}

PermissionsSetupModel::PermissionsSetupModel(HotkeyManager& hotkey, VeltoSettings& settings)
    : hotkey_(hotkey), settings_(settings) {
    // Activations fired before the window came up do not count as heard.
    state_.activationsAtOpen = hotkey_.activationCount.get();
    auto updating = [this](const auto&) { update(); };
    subscriptions_.push_back(hotkey_.activationCount.subscribe(updating));
    subscriptions_.push_back(hotkey_.isAccessibilityTrusted.subscribe(updating));
    subscriptions_.push_back(settings_.activation.subscribe(updating));
    subscriptions_.push_back(settings_.keyCombo.subscribe(updating));
    hotkey_.refreshPermissions();
    update();
    watch();
}

PermissionsSetupModel::~PermissionsSetupModel() {
    watchTask_.cancel();
}

void PermissionsSetupModel::watch() {
    auto weak = weakFactory_.getWeakPtr();
    watchTask_ = platform().executor().postDelayed(watchInterval, [weak] {
        if (auto self = weak.get()) {
            self->hotkey_.refreshPermissions();
            self->update();
            self->watch();
        }
    });
}

void PermissionsSetupModel::update() {
    content_.set(content(facts(hotkey_, settings_), state_));
}

void PermissionsSetupModel::requestAccess(Permissions::SettingsPane pane) {
    Permissions::requestAccess(pane, showDragCard);
}

void PermissionsSetupModel::confirmReset() {
    AlertRequest question;
    question.title = confirmTitle;
    question.message = confirmMessage;
    question.buttons = {"Reset and Relaunch", "Cancel"};
    auto weak = weakFactory_.getWeakPtr();
    platform().alerts().runModal(question, [weak](int answer) {
        if (auto self = weak.get(); self && answer == 0) {
            self->reset();
        }
    });
}

void PermissionsSetupModel::reset() {
    state_.isResetting = true;
    state_.resetFailed = false;
    update();
    auto weak = weakFactory_.getWeakPtr();
    hotkey_.resetPermissions([weak](bool accessibilityReset) {
        if (auto self = weak.get()) {
            self->state_.resetFailed = !accessibilityReset;
            self->state_.isResetting = false;
            self->update();
        }
    });
}

void PermissionsSetupModel::relaunch() {
    auto weak = weakFactory_.getWeakPtr();
    hotkey_.relaunch([weak](bool) {
        if (auto self = weak.get()) {
            self->update();
        }
    });
}

} // namespace velto
