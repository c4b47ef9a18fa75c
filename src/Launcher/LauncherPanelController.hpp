#pragma once
// Owns the launcher's floating panel: puts it on the screen under the pointer at a stored relative
// placement, takes it away, keeps its top edge in place while the content grows and shrinks, moves it
// while the user drags it (snapping to guides), pulls it onto the active desktop when the window server
// leaves it elsewhere, and asks the central controller to dismiss the launcher when the panel loses the
// keyboard. Made on the first show and kept for the life of the process. Main thread only.

#include "App/LauncherPanel.hpp"
#include "Base/Executor.hpp"
#include "Base/WeakPtr.hpp"
#include "Launcher/PanelSnapper.hpp"
#include "Platform/PanelWindows.hpp"
#include "Platform/Screens.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace velto {

class LauncherPanelController final : public LauncherPanel {
public:
    // content: the launcher's view, hosted by the panel and moved to its replacement on a rebuild.
    LauncherPanelController(std::shared_ptr<PanelContent> content, std::function<void()> onResignKey,
                            std::function<void(const PanelPlacement&)> onPlacementChanged);
    ~LauncherPanelController() override;
    LauncherPanelController(const LauncherPanelController&) = delete;
    LauncherPanelController& operator=(const LauncherPanelController&) = delete;

    static PanelWindows::Style recipe();

    // LauncherPanel
    bool isVisible() const override { return panel_->isVisible(); }
    Rect frame() const override { return panel_->frame(); }
    PanelPlacement placement() const override { return placement_; }
    void show(const PanelPlacement& placement) override;
    void hide() override;
    void setDragStart(std::optional<Point> origin, std::optional<Point> pointer) override;
    void clearSnapping() override { snapper_.reset(); }
    bool updateDrag(std::optional<Point> pointer) override;

    PanelWindow& panel() const { return *panel_; }
    const std::optional<Screen>& presentationScreen() const { return presentationScreen_; }
    const PanelSnapper& snapper() const { return snapper_; }
    const std::function<void(const PanelPlacement&)>& onPlacementChanged() const {
        return onPlacementChanged_;
    }

    // The first screen, in the platform's order, whose frame holds the point (a point on a top edge
    // belongs to the screen below it), else the main screen.
    static std::optional<Screen> screenContaining(Point point);

    // The window's notices.
    void windowDidResize();
    void windowDidResignKey();

    static constexpr const char* displayName = "Launcher";

private:
    void attach(PanelWindow& panel);
    std::optional<Screen> positioningScreen() const;
    void reposition();
    void forceOntoActiveSpace();
    void rebuildPanel();

    std::shared_ptr<PanelContent> content_;
    std::shared_ptr<PanelWindow> panel_;
    std::function<void()> onResignKey_;
    std::function<void(const PanelPlacement&)> onPlacementChanged_;
    PanelPlacement placement_;
    std::optional<Screen> presentationScreen_;
    PanelSnapper snapper_;
    std::optional<Point> dragStartOrigin_;
    std::optional<Point> dragStartPointer_;
    TaskHandle audit_;
    bool isRelocatingToActiveSpace_ = false;
    // Set while hide() orders the panel out: the key loss that causes is this hide's own, not a dismissal.
    bool isHiding_ = false;
    WeakPtrFactory<LauncherPanelController> weakFactory_{this};
};

} // namespace velto
