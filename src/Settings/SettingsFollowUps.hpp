#pragma once
// What a settings pane runs after writing a setting: applySettings when the key listener, the Caps Lock
// remap or the item sources depend on it, refresh when it changes what a query returns, nothing for the
// purely visual ones. The panes reach the controller through these two so that the follow-up of every
// control can be seen on its own. Main thread only.

#include <functional>

namespace velto {

class VeltoController;

struct SettingsFollowUps {
    std::function<void()> applySettings;
    std::function<void()> refresh;

    // The controller's own applySettings and refresh.
    static SettingsFollowUps of(VeltoController& controller);
};

} // namespace velto
