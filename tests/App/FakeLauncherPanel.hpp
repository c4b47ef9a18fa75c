#pragma once
// A launcher panel that records what the controller asked of it.

#include "App/LauncherPanel.hpp"

#include <string>
#include <vector>

namespace velto {

class FakeLauncherPanel final : public LauncherPanel {
public:
    bool isVisible() const override { return visible; }
    Rect frame() const override { return frameValue; }
    PanelPlacement placement() const override { return placementValue; }
    void show(const PanelPlacement& p) override {
        placementValue = p;
        visible = true;
        calls.push_back("show");
        shownPlacements.push_back(p);
    }
    void hide() override {
        visible = false;
        calls.push_back("hide");
    }
    void setDragStart(std::optional<Point> origin, std::optional<Point> pointer) override {
        dragStartOrigin = origin;
        dragStartPointer = pointer;
    }
    void clearSnapping() override { ++snapperClears; }
    bool updateDrag(std::optional<Point>) override {
        ++dragUpdates;
        return snapped;
    }

    bool visible = false;
    Rect frameValue{{630, 400}, {600, 300}};
    PanelPlacement placementValue;
    std::optional<Point> dragStartOrigin;
    std::optional<Point> dragStartPointer;
    int snapperClears = 0;
    int dragUpdates = 0;
    bool snapped = false;
    std::vector<std::string> calls;
    std::vector<PanelPlacement> shownPlacements;
};

} // namespace velto
