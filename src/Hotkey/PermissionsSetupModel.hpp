#pragma once
// What the set-up window shows: the two permission steps, the test of the trigger, the call-out for a
// listener that is refused or switched off, the reset note and the footer, all decided from the key
// listener's facts and the window's own small state. `content` is the decision as a plain function; a
// `PermissionsSetupModel` object keeps the window's state, follows the listener (refreshing the permissions
// every second while it exists) and runs the window's actions. Main thread only; owned by the window.

#include "Base/Executor.hpp"
#include "Base/Observable.hpp"
#include "Base/WeakPtr.hpp"
#include "Hotkey/HotkeyManager.hpp"
#include "Hotkey/KeyCombo.hpp"
#include "Hotkey/Permissions.hpp"
#include "Model/Activation.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velto {

class VeltoSettings;

class PermissionsSetupModel final {
public:
    // What the listener and the desktop say.
    struct Facts {
        HotkeyManager::Health health = HotkeyManager::Health::healthy;
        bool isAccessibilityTrusted = false;
        bool hasInputMonitoring = false;
        Activation activation = Activation::rightCommand;
        KeyCombo combo;
        std::int64_t activationCount = 0;
        std::string lastFailure;
        // The grants can be reset (the system keeps privacy lists and the reset tool is there).
        bool canReset = false;
        // The program can reopen itself.
        bool canRelaunch = false;
        // The desktop has privacy settings to open.
        bool hasPrivacySettings = false;
    };
    // The window's own state.
    struct State {
        std::optional<std::int64_t> activationsAtOpen;
        bool isResetting = false;
        bool resetFailed = false;
    };

    struct Step {
        int number = 0;
        std::string title;
        std::string detail;
        bool isGranted = false;
        // The button that asks for the permission; empty while it is granted ("Allowed" shows instead).
        std::string buttonTitle;
        Permissions::SettingsPane pane = Permissions::SettingsPane::accessibility;
        bool operator==(const Step&) const = default;
    };
    enum class TestStyle { heard, ready, waiting };
    struct Callout {
        enum class Action { none, reset, relaunch };
        std::string label;
        std::string explanation; // may be empty
        std::string buttonTitle; // empty: no button
        Action action = Action::none;
        bool buttonEnabled = true;
        bool operator==(const Callout&) const = default;
    };
    struct ResetLink {
        std::string title;
        std::string tooltip;
        bool enabled = true;
        bool operator==(const ResetLink&) const = default;
    };
    struct Content {
        std::string title;
        std::string subtitle;
        std::array<Step, 2> steps;
        bool heard = false;
        std::string testLine;
        TestStyle testStyle = TestStyle::waiting;
        std::optional<Callout> callout;
        std::optional<std::string> resetFailedNote;
        std::optional<ResetLink> resetLink;
        // "Done" answering Return once the trigger was heard, else "Not Now" answering Escape.
        std::string closeTitle;
        bool closeIsDefault = false;
        bool operator==(const Content&) const = default;
    };

    static constexpr const char* windowTitle = "Velto Setup";
    static constexpr const char* confirmTitle = "Reset Velto's permissions?";
    static constexpr const char* confirmMessage =
        "Velto removes itself from Accessibility and Input Monitoring, then quits and reopens. You'll switch "
        "both on again in System Settings.";

    static std::string activationDescription(Activation activation, const KeyCombo& combo);
    static std::string activationInstruction(Activation activation, const KeyCombo& combo);
    static Content content(const Facts& facts, const State& state);

    // The facts as the listener, the settings and the platform give them now.
    static Facts facts(const HotkeyManager& hotkey, const VeltoSettings& settings);

    // Starts following the listener: the permissions are refreshed every second from now on.
    PermissionsSetupModel(HotkeyManager& hotkey, VeltoSettings& settings);
    ~PermissionsSetupModel();
    PermissionsSetupModel(const PermissionsSetupModel&) = delete;
    PermissionsSetupModel& operator=(const PermissionsSetupModel&) = delete;

    static constexpr Nanoseconds watchInterval = seconds(1);

    const Observable<Content>& current() const { return content_; }
    const State& state() const { return state_; }

    // The step's button: asks for the permission (and shows the drag card where there is a list).
    void requestAccess(Permissions::SettingsPane pane);
    // The footer's link: asks first, and resets when the user agrees.
    void confirmReset();
    void reset();
    void relaunch();
    // Re-reads the facts (the view calls it as it comes on screen; the watch calls it every second).
    void update();

    std::function<void(Permissions::SettingsPane)> showDragCard;

private:
    void watch();

    HotkeyManager& hotkey_;
    VeltoSettings& settings_;
    State state_;
    Observable<Content> content_;
    std::vector<Subscription> subscriptions_;
    TaskHandle watchTask_;
    WeakPtrFactory<PermissionsSetupModel> weakFactory_{this};
};

} // namespace velto
