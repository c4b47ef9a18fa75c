#pragma once
// What a settings pane runs after writing a setting: the controller's applySettings, for what the key
// listener, the Caps Lock remap or the sources depend on, or its refresh, for what changes the rows a query
// lists. A value of two calls, so that a test can count them in place of the controller's. Main thread only.

#include "App/VeltoController.hpp"

#include <functional>

namespace velto {

struct PaneFollowUp {
    std::function<void()> applySettings;
    std::function<void()> refresh;

    // The controller's own; it outlives every pane.
    static PaneFollowUp of(VeltoController& controller) {
        return {[&controller] { controller.applySettings(); }, [&controller] { controller.refresh(); }};
    }
};

} // namespace velto
