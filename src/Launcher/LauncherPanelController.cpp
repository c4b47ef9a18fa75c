#include "Launcher/LauncherPanelController.hpp"

#include "Launcher/FrameText.hpp"
#include "Launcher/SpaceGuard.hpp"
#include "Platform/Platform.hpp"
#include "Support/VeltoLog.hpp"

#include <cmath>

#include <fmt/format.h>

namespace velto {

namespace {

constexpr unsigned panelBehaviour = ManagedWindow::canJoinAllSpaces | ManagedWindow::stationary |
                                    ManagedWindow::ignoresCycle | ManagedWindow::fullScreenAuxiliary;
constexpr unsigned forcingBehaviour =
    (panelBehaviour & ~ManagedWindow::canJoinAllSpaces) | ManagedWindow::moveToActiveSpace;

// Mouse-in-rectangle with y upward: the left and top edges belong to the rectangle, the right and bottom
// ones do not, so the pointer on a screen's top row is on that screen.
bool holdsPointer(const Rect& frame, Point p) {
    return p.x >= frame.minX() && p.x < frame.maxX() && p.y > frame.minY() && p.y <= frame.maxY();
}

double intersectionArea(const Rect& a, const Rect& b) {
    double w = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
    double h = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
    return w > 0 && h > 0 ? w * h : 0;
}

// The screen showing the largest part of the frame; none when the frame is on no screen.
std::optional<Screen> screenShowing(const Rect& frame, const std::vector<Screen>& screens) {
    std::optional<Screen> best;
    double bestArea = 0;
    for (const auto& screen : screens) {
        double area = intersectionArea(frame, screen.frame);
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

} // namespace

static_assert(panelBehaviour == 337 && forcingBehaviour == 338);

PanelWindows::Style LauncherPanelController::recipe() {
    PanelWindows::Style style;
    style.contentSize = {660, 64};
    style.canBecomeKey = true;
    style.level = 101;
    style.collectionBehaviour = panelBehaviour;
    return style;
}

LauncherPanelController::LauncherPanelController(
    std::shared_ptr<PanelContent> content, std::function<void()> onResignKey,
    std::function<void(const PanelPlacement&)> onPlacementChanged)
    : content_(std::move(content)), panel_(platform().panelWindows().makePanel(recipe())),
      onResignKey_(std::move(onResignKey)), onPlacementChanged_(std::move(onPlacementChanged)) {
    panel_->setContent(content_);
    attach(*panel_);
}

LauncherPanelController::~LauncherPanelController() {
    audit_.cancel();
    panel_->onDidResize = nullptr;
    panel_->onDidResignKey = nullptr;
}

void LauncherPanelController::attach(PanelWindow& panel) {
    auto weak = weakFactory_.getWeakPtr();
    panel.onDidResize = [weak] {
        if (auto self = weak.get()) {
            self->windowDidResize();
        }
    };
    panel.onDidResignKey = [weak] {
        if (auto self = weak.get()) {
            self->windowDidResignKey();
        }
    };
}

std::optional<Screen> LauncherPanelController::screenContaining(Point point) {
    const auto& screens = platform().screens();
    for (const auto& screen : screens.screens()) {
        if (holdsPointer(screen.frame, point)) {
            return screen;
        }
    }
    return screens.mainScreen();
}

void LauncherPanelController::show(const PanelPlacement& placement) {
    placement_ = placement;
    presentationScreen_ = screenContaining(platform().screens().mouseLocation());
    reposition();
    panel_->setCollectionBehaviour(panelBehaviour);
    panel_->makeKeyAndOrderFront();
    panel_->orderFrontRegardless();
    if (!panel_->isOnActiveSpace()) {
        forceOntoActiveSpace();
    }
    if (!panel_->isOnActiveSpace()) {
        rebuildPanel();
    }
    SpaceGuard::logPresentation(*panel_, displayName);
    audit_.cancel();
    auto weak = weakFactory_.getWeakPtr();
    audit_ = SpaceGuard::auditLater(panel_, displayName, [weak] {
        auto self = weak.get();
        return self && self->panel_->isVisible();
    });
}

void LauncherPanelController::hide() {
    audit_.cancel();
    audit_ = {};
    // Ordering out the key panel takes its key status away, which may call back into hide() (through
    // the resign-key dismissal) before this call is done: the panel is hidden once.
    if (isHiding_ || !panel_->isVisible()) {
        return;
    }
    isHiding_ = true;
    VeltoLog::panel().log("Hidden");
    panel_->orderOut();
    isHiding_ = false;
}

void LauncherPanelController::setDragStart(std::optional<Point> origin, std::optional<Point> pointer) {
    dragStartOrigin_ = origin;
    dragStartPointer_ = pointer;
}

std::optional<Screen> LauncherPanelController::positioningScreen() const {
    auto screens = platform().screens().screens();
    if (presentationScreen_) {
        for (const auto& screen : screens) {
            if (screen.identifier == presentationScreen_->identifier) {
                return screen;
            }
        }
    }
    if (auto showing = screenShowing(panel_->frame(), screens)) {
        return showing;
    }
    return screenContaining(platform().screens().mouseLocation());
}

void LauncherPanelController::reposition() {
    auto screen = positioningScreen();
    if (!screen) {
        VeltoLog::panel().error(fmt::format("No screen to position on; keeping stale frame {}",
                                            FrameText::rect(panel_->frame())));
        return;
    }
    panel_->layoutIfNeeded();
    Size size = panel_->frame().size;
    if (size.width < 1 || size.height < 1) {
        if (auto fitting = panel_->fittingSize(); fitting && fitting->width >= 1 && fitting->height >= 1) {
            panel_->setContentSize(*fitting);
        }
    }
    panel_->setFrameOrigin(placement_.origin(panel_->frame().size, screen->visibleFrame));
}

void LauncherPanelController::windowDidResize() {
    if (dragStartOrigin_) {
        return;
    }
    auto screen = positioningScreen();
    if (!screen) {
        return;
    }
    Point origin = placement_.origin(panel_->frame().size, screen->visibleFrame);
    panel_->setFrameOrigin({std::round(origin.x), std::round(origin.y)});
}

void LauncherPanelController::windowDidResignKey() {
    // A panel already ordered out lost the keyboard to its own hiding (the notice may come late, through
    // the event loop): nothing is left to dismiss.
    if (dragStartOrigin_ || isRelocatingToActiveSpace_ || isHiding_ || !panel_->isVisible()) {
        return;
    }
    VeltoLog::panel().log("Resigned key; dismissing");
    if (onResignKey_) {
        onResignKey_();
    }
}

void LauncherPanelController::forceOntoActiveSpace() {
    VeltoLog::panel().error("Launcher not on the active Space after ordering front; forcing");
    isRelocatingToActiveSpace_ = true;
    panel_->orderOut();
    panel_->setCollectionBehaviour(forcingBehaviour);
    panel_->makeKeyAndOrderFront();
    panel_->orderFrontRegardless();
    panel_->setCollectionBehaviour(panelBehaviour);
    isRelocatingToActiveSpace_ = false;
}

void LauncherPanelController::rebuildPanel() {
    VeltoLog::panel().error("Space assignment is wedged; rebuilding the panel");
    auto old = panel_;
    old->onDidResize = nullptr;
    old->onDidResignKey = nullptr;
    old->orderOut();
    old->setContent(nullptr);
    panel_ = platform().panelWindows().makePanel(recipe());
    panel_->setContent(content_);
    attach(*panel_);
    reposition();
    panel_->makeKeyAndOrderFront();
    panel_->orderFrontRegardless();
}

bool LauncherPanelController::updateDrag(std::optional<Point> pointer) {
    if (!dragStartOrigin_ || !dragStartPointer_) {
        return false;
    }
    Point p = pointer.value_or(platform().screens().mouseLocation());
    auto screen = screenContaining(p);
    if (!screen) {
        return false;
    }
    // Guides engaged on the screen the drag came from mean nothing on another one.
    if (presentationScreen_ && presentationScreen_->identifier != screen->identifier) {
        snapper_.reset();
    }
    presentationScreen_ = screen;
    Size size = panel_->frame().size;
    const Rect& visible = screen->visibleFrame;
    Point proposed{dragStartOrigin_->x + (p.x - dragStartPointer_->x),
                   dragStartOrigin_->y + (p.y - dragStartPointer_->y)};
    auto guides = PanelPlacement::guideOrigins(size, visible);
    Point snapped = snapper_.resolve(proposed, guides, platform().executor().now());
    Point origin = PanelPlacement::clamped(snapped, size, visible);
    panel_->setFrameOrigin(origin);
    if (visible.width() > 0 && visible.height() > 0) {
        placement_ = PanelPlacement{(origin.x + size.width / 2 - visible.minX()) / visible.width(),
                                    (visible.maxY() - (origin.y + size.height)) / visible.height()};
    } else {
        placement_ = PanelPlacement{};
    }
    return snapper_.isSnapped();
}

} // namespace velto
