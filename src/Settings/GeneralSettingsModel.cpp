#include "Settings/GeneralSettingsModel.hpp"

#include "App/VeltoController.hpp"
#include "Hotkey/HyperKey.hpp"
#include "Platform/Platform.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

namespace velto {

const char* const GeneralSettingsModel::glyphFooter =
    "Type “:” in Velto to search emoji and Mac keyboard symbols by name — “:fire”, “:tada”, “:cmd”, “:esc”. "
    "The shortcut above opens Velto with that already typed. Picking one pastes it into whatever you were "
    "using, and leaves it on the clipboard.";
const char* const GeneralSettingsModel::switcherFooter =
    "Most recently used first, like ⌘⇥ — so ⌥1 is always the app you were just in. The app you're in now "
    "comes last. The shortcuts only exist while Velto is open, so other apps keep ⌥1–⌥9. With ⌘ held, ⇧⇥ "
    "goes "
    "back, a number jumps straight to that app, and Esc cancels. While a password prompt holds the keyboard, "
    "the desktop keeps ⌘⇥ for itself.";
// On Linux the keyboard is Velto's once the user is in the input group; nothing is switched on in a list.
const char* const GeneralSettingsModel::troubleshootText =
    "Added to the input group, but Velto still doesn't respond?";

GeneralSettingsModel::GeneralSettingsModel(VeltoController& controller, Actions actions)
    : GeneralSettingsModel(controller, std::move(actions), SettingsFollowUps::of(controller)) {}

GeneralSettingsModel::GeneralSettingsModel(VeltoController& controller, Actions actions,
                                           SettingsFollowUps followUps)
    : controller_(controller), actions_(std::move(actions)), followUps_(std::move(followUps)),
      shortcutConflict_(controller.settings().keyCombo().systemShortcutOwner()) {
    auto& s = controller_.settings();
    auto tell = [this](const auto&) { changed.emit(); };
    subscriptions_.push_back(s.activation.subscribe(tell));
    subscriptions_.push_back(s.keyCombo.subscribe(tell));
    subscriptions_.push_back(s.glyphCombo.subscribe(tell));
    subscriptions_.push_back(s.capsLockIsHyper.subscribe(tell));
    subscriptions_.push_back(s.showsAppSwitcher.subscribe(tell));
    subscriptions_.push_back(s.switcherIconSize.subscribe(tell));
    subscriptions_.push_back(s.switcherHasBackground.subscribe(tell));
    subscriptions_.push_back(s.replacesCommandTab.subscribe(tell));
    subscriptions_.push_back(s.commandTabIconSize.subscribe(tell));
    subscriptions_.push_back(s.commandTabPosition.subscribe(tell));
    subscriptions_.push_back(s.launchAtLogin.subscribe(tell));
    subscriptions_.push_back(controller_.hotkey().isAccessibilityTrusted.subscribe(tell));
    subscriptions_.push_back(controller_.hotkey().stateChanged.connect([this] { changed.emit(); }));
    // The footer follows the ownership the remap work records, which may come a moment after the toggle;
    // a new owner is also the moment to look at the remap again.
    subscriptions_.push_back(s.ownsHyperMapping.subscribe([this](const bool&) {
        if (shown_) {
            requestHyperCheck();
        }
        changed.emit();
    }));
    // The job that tells is still finishing when it tells; the next turn of the loop sees whether more
    // remap work is queued behind it.
    subscriptions_.push_back(controller_.hyperKeyMappingApplied.connect([this] {
        platform().executor().post([weak = weakFactory_.getWeakPtr()] {
            if (auto* self = weak.get();
                self && self->checkPending_ && !self->controller_.isApplyingHyperKeyMapping()) {
                self->runHyperCheck();
            }
        });
    }));
}

GeneralSettingsModel::~GeneralSettingsModel() {
    poll_.cancel();
}

VeltoSettings& GeneralSettingsModel::settings() const {
    return controller_.settings();
}

std::string GeneralSettingsModel::glyph(Activation activation) {
    switch (activation) {
    case Activation::rightCommand:
        return "⌘";
    case Activation::rightOption:
        return "⌥";
    case Activation::rightControl:
        return "⌃";
    case Activation::capsLock:
        return "⇪";
    case Activation::keyCombo:
        return "⌨";
    }
    return {};
}

std::string GeneralSettingsModel::title(Activation activation) {
    return std::string(velto::title(activation));
}

std::string GeneralSettingsModel::choiceText(Activation activation) {
    return glyph(activation) + "  " + title(activation);
}

std::string GeneralSettingsModel::positionText(CommandTabPosition position) {
    switch (position) {
    case CommandTabPosition::withLauncher:
        return "Where the launcher opens";
    case CommandTabPosition::top:
        return "Top of the screen";
    case CommandTabPosition::center:
        return "Centre of the screen";
    case CommandTabPosition::bottom:
        return "Bottom of the screen";
    }
    return {};
}

std::string GeneralSettingsModel::sizeLabel(double size) {
    // A stored size is read unchecked; one that is no number, or whose whole part no integer holds, has no
    // whole number to show.
    const double whole = std::trunc(size);
    if (!std::isfinite(whole) || whole < double(std::numeric_limits<std::int64_t>::min()) ||
        whole >= double(std::numeric_limits<std::int64_t>::max())) {
        return "– pt";
    }
    return std::to_string(static_cast<std::int64_t>(whole)) + " pt";
}

std::string GeneralSettingsModel::activationExplanation() const {
    const auto& s = settings();
    switch (s.activation()) {
    case Activation::keyCombo:
        return "Velto takes this shortcut system-wide, so other apps stop receiving it.";
    case Activation::capsLock:
        return s.capsLockIsHyper()
                   ? "Tapping Caps Lock opens Velto. Holding it with another key sends Hyper instead, so "
                     "both "
                     "behaviours coexist."
                   : "Tapping Caps Lock opens Velto and the lock never engages. Holding it with another key "
                     "still works as a modifier.";
    case Activation::rightCommand:
    case Activation::rightOption:
    case Activation::rightControl:
        break;
    }
    return "Tap and release " + title(s.activation()) +
           " on its own. Held down, or combined with another key, it behaves normally.";
}

std::string GeneralSettingsModel::hyperKeyExplanation() const {
    const auto& s = settings();
    std::string text =
        "Hold Caps Lock with another key to send ⌃⌥⌘⇧ with it, so shortcuts bound to Hyper keep "
        "working. Caps Lock stops capitalising while this is on.";
    if (s.activation() == Activation::capsLock) {
        text += " Tapping it on its own still opens Velto.";
    }
    if (!s.capsLockIsHyper()) {
        text += " Turning this on installs a system-wide keyboard remap, which Velto undoes again on quit.";
    } else if (s.ownsHyperMapping()) {
        text += " Velto installed the system-wide remap and will undo it on quit.";
    } else {
        text += " Another tool had already installed this remap, so Velto is using it and will leave it in "
                "place.";
    }
    return text;
}

bool GeneralSettingsModel::showsShortcutRow() const {
    return settings().activation() == Activation::keyCombo;
}

std::optional<std::string> GeneralSettingsModel::shortcutWarning() const {
    if (!showsShortcutRow() || !shortcutConflict_) {
        return std::nullopt;
    }
    // The system shortcuts are switched off in the desktop's keyboard settings.
    return settings().keyCombo().displayString() + " is the system shortcut for " + *shortcutConflict_ +
           ". Turn it off in the desktop's keyboard settings, or pick another combination.";
}

std::optional<std::string> GeneralSettingsModel::listenerWarning() const {
    const auto& failure = controller_.hotkey().lastFailure();
    if (failure.empty()) {
        return std::nullopt;
    }
    return failure;
}

std::optional<std::string> GeneralSettingsModel::hyperKeyWarning() const {
    if (settings().capsLockIsHyper() && isHyperMappingActive_ == false) {
        return std::string(
            "The keyboard remap isn't in place. Toggling this off and on again usually fixes it.");
    }
    return std::nullopt;
}

bool GeneralSettingsModel::showsSwitcherRows() const {
    return settings().showsAppSwitcher();
}

bool GeneralSettingsModel::showsCommandTabRows() const {
    return settings().replacesCommandTab();
}

std::vector<GeneralSettingsModel::PermissionRow> GeneralSettingsModel::permissionRows() const {
    std::string inputDetail;
    switch (settings().activation()) {
    case Activation::capsLock:
        inputDetail = "Required to stop Caps Lock from engaging.";
        break;
    case Activation::keyCombo:
        inputDetail = "Required to take the shortcut from other apps.";
        break;
    case Activation::rightCommand:
    case Activation::rightOption:
    case Activation::rightControl:
        inputDetail = "Optional. Improves reliability of key detection.";
        break;
    }
    auto& hotkey = controller_.hotkey();
    return {
        {"Accessibility", "Lets Velto watch for the activation key, and read the frontmost app's menus.",
         hotkey.isAccessibilityTrusted(), Permissions::SettingsPane::accessibility},
        {"Input Monitoring", inputDetail, hotkey.hasInputMonitoring(),
         Permissions::SettingsPane::inputMonitoring},
    };
}

void GeneralSettingsModel::setActivation(Activation activation) {
    settings().activation.set(activation);
    followUps_.applySettings();
}

void GeneralSettingsModel::setKeyCombo(std::optional<KeyCombo> combo) {
    if (!combo) {
        return;
    }
    settings().keyCombo.set(*combo);
    shortcutConflict_ = combo->systemShortcutOwner();
    followUps_.applySettings();
    changed.emit();
}

void GeneralSettingsModel::setGlyphCombo(std::optional<KeyCombo> combo) {
    settings().glyphCombo.set(combo);
    followUps_.applySettings();
}

void GeneralSettingsModel::setCapsLockIsHyper(bool on) {
    settings().capsLockIsHyper.set(on);
    followUps_.applySettings();
    requestHyperCheck();
}

void GeneralSettingsModel::setShowsAppSwitcher(bool on) {
    settings().showsAppSwitcher.set(on);
}

void GeneralSettingsModel::setSwitcherIconSize(double size) {
    settings().switcherIconSize.set(size);
}

void GeneralSettingsModel::setSwitcherHasBackground(bool on) {
    settings().switcherHasBackground.set(on);
}

void GeneralSettingsModel::setReplacesCommandTab(bool on) {
    settings().replacesCommandTab.set(on);
    followUps_.applySettings();
}

void GeneralSettingsModel::setCommandTabIconSize(double size) {
    settings().commandTabIconSize.set(size);
}

void GeneralSettingsModel::setCommandTabPosition(CommandTabPosition position) {
    settings().commandTabPosition.set(position);
}

void GeneralSettingsModel::setLaunchAtLogin(bool on) {
    settings().launchAtLogin.set(on);
}

void GeneralSettingsModel::grant(Permissions::SettingsPane pane) {
    if (actions_.grant) {
        actions_.grant(pane);
    }
}

void GeneralSettingsModel::troubleshoot() {
    if (actions_.troubleshoot) {
        actions_.troubleshoot();
    }
}

void GeneralSettingsModel::appear() {
    if (shown_) {
        return;
    }
    shown_ = true;
    schedulePoll();
    requestHyperCheck();
}

void GeneralSettingsModel::disappear() {
    shown_ = false;
    poll_.cancel();
}

void GeneralSettingsModel::requestHyperCheck() {
    if (!settings().capsLockIsHyper()) {
        checkPending_ = false;
        if (isHyperMappingActive_) {
            isHyperMappingActive_.reset();
            changed.emit();
        }
        return;
    }
    // Asking while the remap is being installed or removed would answer for the state before it; the
    // check waits for the work to end.
    checkPending_ = true;
    if (!controller_.isApplyingHyperKeyMapping()) {
        runHyperCheck();
    }
}

void GeneralSettingsModel::runHyperCheck() {
    checkPending_ = false;
    HyperKey::isActive([weak = weakFactory_.getWeakPtr()](bool active) {
        auto* self = weak.get();
        if (!self) {
            return;
        }
        // Hyper may have been switched off while the check ran: then there is nothing to warn about.
        std::optional<bool> answer;
        if (self->settings().capsLockIsHyper()) {
            answer = active;
        }
        if (answer != self->isHyperMappingActive_) {
            self->isHyperMappingActive_ = answer;
            self->changed.emit();
        }
    });
}

void GeneralSettingsModel::schedulePoll() {
    poll_ = platform().executor().postDelayed(pollInterval, [weak = weakFactory_.getWeakPtr()] {
        if (auto* self = weak.get(); self && self->shown_) {
            self->poll();
            self->schedulePoll();
        }
    });
}

void GeneralSettingsModel::poll() {
    // The permission watch: a grant given (or taken) in the desktop's settings shows within a second.
    controller_.hotkey().refreshPermissions();
    auto conflict = settings().keyCombo().systemShortcutOwner();
    if (conflict != shortcutConflict_) {
        shortcutConflict_ = std::move(conflict);
        changed.emit();
    }
}

} // namespace velto
