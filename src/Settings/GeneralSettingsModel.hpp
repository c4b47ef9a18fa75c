#pragma once
// What the General settings pane shows and does: the trigger and its explanation, the launch and picker
// combinations, Caps Lock as Hyper with the check that its remap is in place, the strip of running
// applications and the Command-Tab switcher with their sizes, the two permissions and the login item. Each
// setter writes its setting at once and runs the follow-up the setting needs; the texts are read afresh on
// every redraw. While the pane is shown (appear() to disappear()) it re-reads the permissions and the clash
// with a system shortcut once a second, and checks the remap whenever the remap work has settled.
//
// Main thread only. Owned by the pane's widget; the controller outlives it. Replies of work it started
// after it is gone do nothing.

#include "Base/Executor.hpp"
#include "Base/Observable.hpp"
#include "Base/WeakPtr.hpp"
#include "Hotkey/KeyCombo.hpp"
#include "Hotkey/Permissions.hpp"
#include "Model/Activation.hpp"
#include "Model/CommandTabPosition.hpp"
#include "Settings/SettingsFollowUps.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velto {

class VeltoController;
class VeltoSettings;

class GeneralSettingsModel final {
public:
    // What the pane's two buttons open; an absent one does nothing.
    struct Actions {
        std::function<void(Permissions::SettingsPane)> grant;
        std::function<void()> troubleshoot;
    };

    struct PermissionRow {
        std::string title;
        std::string detail;
        bool isGranted = false;
        Permissions::SettingsPane pane = Permissions::SettingsPane::accessibility;
        bool operator==(const PermissionRow&) const = default;
    };

    static constexpr Nanoseconds pollInterval = seconds(1);

    // Section headers and footers, in display order.
    static constexpr const char* activationHeader = "Activation";
    static constexpr const char* hyperKeyHeader = "Caps Lock";
    static constexpr const char* glyphHeader = "Emoji & Symbols";
    static constexpr const char* switcherHeader = "App Switcher";
    static constexpr const char* permissionsHeader = "Permissions";
    static constexpr const char* startupHeader = "Startup";
    static const char* const glyphFooter;
    static const char* const switcherFooter;
    static const char* const troubleshootText;

    GeneralSettingsModel(VeltoController& controller, Actions actions = {});
    GeneralSettingsModel(VeltoController& controller, Actions actions, SettingsFollowUps followUps);
    ~GeneralSettingsModel();
    GeneralSettingsModel(const GeneralSettingsModel&) = delete;
    GeneralSettingsModel& operator=(const GeneralSettingsModel&) = delete;

    // --- Fixed texts ---------------------------------------------------------------------------------
    static std::string glyph(Activation activation);
    static std::string title(Activation activation);
    // The picker's row: the glyph, two spaces and the title.
    static std::string choiceText(Activation activation);
    static std::string positionText(CommandTabPosition position);
    // A size truncated toward zero, then " pt"; "–" for a size that is no finite number in range.
    static std::string sizeLabel(double size);

    // --- What the pane shows -------------------------------------------------------------------------
    VeltoSettings& settings() const;
    std::string activationExplanation() const;
    std::string hyperKeyExplanation() const;
    bool showsShortcutRow() const;
    // The clash of the launch combination with a system shortcut, while the Shortcut row shows.
    std::optional<std::string> shortcutWarning() const;
    // Why the key listener's last start failed.
    std::optional<std::string> listenerWarning() const;
    // The remap found missing while Hyper is on.
    std::optional<std::string> hyperKeyWarning() const;
    bool showsSwitcherRows() const;
    bool showsCommandTabRows() const;
    std::vector<PermissionRow> permissionRows() const;

    std::optional<bool> isHyperMappingActive() const { return isHyperMappingActive_; }
    const std::optional<std::string>& shortcutConflict() const { return shortcutConflict_; }
    bool isShown() const { return shown_; }

    // --- What the controls do ------------------------------------------------------------------------
    void setActivation(Activation activation);
    // None is ignored: the launch combination cannot be removed.
    void setKeyCombo(std::optional<KeyCombo> combo);
    void setGlyphCombo(std::optional<KeyCombo> combo);
    void setCapsLockIsHyper(bool on);
    void setShowsAppSwitcher(bool on);
    void setSwitcherIconSize(double size);
    void setSwitcherHasBackground(bool on);
    void setReplacesCommandTab(bool on);
    void setCommandTabIconSize(double size);
    void setCommandTabPosition(CommandTabPosition position);
    void setLaunchAtLogin(bool on);
    void grant(Permissions::SettingsPane pane);
    void troubleshoot();

    // --- While shown ---------------------------------------------------------------------------------
    void appear();
    void disappear();

    // Told after anything the pane shows may have changed: a setting, the listener, a check's answer.
    Signal<> changed;

private:
    void requestHyperCheck();
    void runHyperCheck();
    void schedulePoll();
    void poll();

    VeltoController& controller_;
    Actions actions_;
    SettingsFollowUps followUps_;
    std::optional<bool> isHyperMappingActive_;
    std::optional<std::string> shortcutConflict_;
    bool shown_ = false;
    // A check is due once the remap work now queued has ended.
    bool checkPending_ = false;
    TaskHandle poll_;
    std::vector<Subscription> subscriptions_;
    WeakPtrFactory<GeneralSettingsModel> weakFactory_{this};
};

} // namespace velto
