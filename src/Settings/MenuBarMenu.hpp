#pragma once
// The menu-bar item's menu and icon state, from the key listener's health and the script failures on
// record: the fix for a listener that cannot hear its trigger, the failures with their dismissal, then
// opening the launcher, the settings, the update check and quitting; and the badge and accessibility label
// of the icon. Recomputed from its two sources whenever asked; entries() and badge() change only when one of
// them does, and `changed` says so.
//
// Main thread only. Owned by the tray item; the controller and the failure log outlive it.

#include "Base/Observable.hpp"
#include "Hotkey/HotkeyManager.hpp"
#include "Support/ScriptFailureLog.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velto {

class VeltoController;

class MenuBarMenu final {
public:
    enum class Badge { none, listenerUnhealthy, scriptFailed };

    struct Entry {
        enum class Kind { action, separator };
        Kind kind = Kind::action;
        std::string id;       // what the entry does: "fix", "failure:<id>", "dismiss", "open", ...
        std::string title;    // empty for a separator
        std::string shortcut; // "Ctrl+," style key sequence; empty for none
        bool operator==(const Entry&) const = default;
    };

    // What the entries call; an absent one does nothing.
    struct Actions {
        std::function<void()> showSetupWindow;
        std::function<void()> openSettings;
        std::function<void()> checkForUpdates;
        std::function<void()> quit;
    };

    static constexpr const char* fixTitle = "⚠︎ Velto Can't Hear Its Hotkey — Fix…";
    static constexpr const char* dismissTitle = "Dismiss Script Failures";
    static constexpr const char* openTitle = "Open Velto";
    static constexpr const char* settingsTitle = "Settings…";
    static constexpr const char* updatesTitle = "Check for Updates…";
    static constexpr const char* quitTitle = "Quit Velto";

    MenuBarMenu(VeltoController& controller, ScriptFailureLog& failures, Actions actions);
    MenuBarMenu(const MenuBarMenu&) = delete;
    MenuBarMenu& operator=(const MenuBarMenu&) = delete;

    std::vector<Entry> entries() const;
    Badge badge() const;
    // The name of the badge's system symbol; none without a badge.
    std::optional<std::string> badgeSymbol() const;
    std::string accessibilityLabel() const;

    // Runs the entry with this id; an unknown id does nothing.
    void activate(const std::string& id);

    // Told when the entries, the badge or the label may have changed.
    Signal<> changed;

private:
    bool isUnhealthy() const;

    VeltoController& controller_;
    ScriptFailureLog& failures_;
    Actions actions_;
    std::vector<Subscription> subscriptions_;
};

} // namespace velto
