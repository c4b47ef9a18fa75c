#pragma once
// The windows and services of the launcher's other layers that the core calls: the launcher panel, the
// Command-Tab overlay, the set-up window and its drag card, the release-notes window and the updater. The
// application supplies them; an absent one does nothing (the core still runs, headless, in tests and before
// the windows exist).

#include "App/LauncherPanel.hpp"
#include "Hotkey/Permissions.hpp"

#include <functional>
#include <memory>

namespace velto {

class CommandTabSwitcher;
class PanelContent;
class VeltoController;

struct Neighbours {
    // Builds the launcher panel hosting the launcher view for the controller, with the two actions it keeps
    // for its life.
    std::function<std::unique_ptr<LauncherPanel>(
        VeltoController& controller, std::function<void()> onResignKey,
        std::function<void(const PanelPlacement&)> onPlacementChanged)>
        makeLauncherPanel;
    // Makes the Command-Tab overlay's content, the strip drawn from the switcher.
    std::function<std::shared_ptr<PanelContent>(CommandTabSwitcher& switcher)> makeCommandTabOverlay;
    // Whether the set-up window exists and is the key window.
    std::function<bool()> isSetupWindowKey;
    // Shows the set-up window for the controller.
    std::function<void(VeltoController& controller)> showSetupWindow;
    // Shows the card from which the application's icon is dragged into a privacy list.
    std::function<void(Permissions::SettingsPane pane)> showDragCard;
    // Opens the release-notes window.
    std::function<void()> showChangelog;
};

} // namespace velto
