#pragma once
// What the launcher core touches of the launcher panel's controller: the panel's visibility and frame, its
// placement, showing and hiding it, and the drag state. The window layer implements it; the core creates one
// on the first show through Neighbours::makeLauncherPanel and keeps it. Main thread.

#include "Model/PanelPlacement.hpp"
#include "Platform/Geometry.hpp"

#include <optional>

namespace velto {

class LauncherPanel {
public:
    virtual ~LauncherPanel() = default;

    virtual bool isVisible() const = 0;
    virtual Rect frame() const = 0;
    // The panel's current placement, updated by every drag step.
    virtual PanelPlacement placement() const = 0;
    // Places the panel at the placement on the screen under the pointer, makes it key and orders it front.
    virtual void show(const PanelPlacement& placement) = 0;
    // Orders the panel out; harmless when hidden.
    virtual void hide() = 0;

    // Both present while a drag is under way.
    virtual void setDragStart(std::optional<Point> origin, std::optional<Point> pointer) = 0;
    // Empties both snapping axes.
    virtual void clearSnapping() = 0;
    // Moves the panel for a drag to the pointer (none: its current location); true while snapped to a guide.
    virtual bool updateDrag(std::optional<Point> pointer) = 0;
};

} // namespace velto
