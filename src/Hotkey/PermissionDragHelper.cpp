#include "Hotkey/PermissionDragHelper.hpp"

#include "Platform/Platform.hpp"

#include <algorithm>

namespace velto::PermissionDragHelper {

namespace {

constexpr unsigned cardBehaviour = ManagedWindow::canJoinAllSpaces | ManagedWindow::stationary |
                                   ManagedWindow::ignoresCycle | ManagedWindow::fullScreenAuxiliary;
// Floating: above ordinary windows, below the launcher's panels.
constexpr int floatingLevel = 3;

// What one card keeps for its life. Every limit and every tick is on the executor's steady clock, so a
// change of the wall clock neither ends a card early nor keeps one forever.
struct Follow {
    Permissions::SettingsPane pane;
    std::int64_t limit = 0;
    std::optional<std::int64_t> lostAt;
    bool seen = false;
    int ticks = 0;
};

struct Card {
    std::shared_ptr<PanelWindow> panel;
    TaskHandle followTask;
    CardMaker maker;
};

Card& card() {
    static Card current;
    return current;
}

void tick(const std::shared_ptr<Follow>& follow) {
    auto& state = card();
    if (!state.panel) {
        return;
    }
    if (follow->ticks % ticksPerPermissionCheck == 0 && Permissions::isGranted(follow->pane)) {
        close();
        return;
    }
    ++follow->ticks;
    auto& executor = platform().executor();
    if (auto frame = systemSettingsFrame()) {
        follow->lostAt.reset();
        state.panel->setFrameOrigin(origin(state.panel->frame().size, *frame));
        if (!state.panel->isVisible()) {
            state.panel->orderFrontRegardless();
        }
        follow->seen = true;
    } else {
        state.panel->orderOut();
        const std::int64_t now = executor.now();
        if (!follow->seen) {
            if (now > follow->limit) {
                close();
                return;
            }
        } else {
            if (!follow->lostAt) {
                follow->lostAt = now;
            }
            if (now - *follow->lostAt > lossLimit.count()) {
                close();
                return;
            }
        }
    }
    state.followTask = executor.postDelayed(tickInterval, [follow] { tick(follow); });
}

} // namespace

void setCardMaker(CardMaker maker) {
    card().maker = std::move(maker);
}

void show(Permissions::SettingsPane pane) {
    close();
    auto& state = card();
    PanelWindows::Style style;
    style.canBecomeKey = false;
    style.level = floatingLevel;
    style.collectionBehaviour = cardBehaviour;
    auto panel = platform().panelWindows().makePanel(style);
    if (state.maker) {
        panel->setContent(state.maker(pane, [] { close(); }));
    }
    panel->layoutIfNeeded();
    if (auto fitting = panel->fittingSize()) {
        panel->setContentSize(*fitting);
    }
    state.panel = std::move(panel);
    auto follow = std::make_shared<Follow>();
    follow->pane = pane;
    follow->limit = platform().executor().now() + appearanceLimit.count();
    // The first tick runs at once, so a card whose settings window is open already comes up straight away.
    state.followTask = platform().executor().postDelayed(Nanoseconds(0), [follow] { tick(follow); });
}

void close() {
    auto& state = card();
    state.followTask.cancel();
    state.followTask = {};
    if (auto panel = std::exchange(state.panel, nullptr)) {
        panel->orderOut();
    }
}

PanelWindow* panel() {
    return card().panel.get();
}

std::optional<Rect> systemSettingsFrame() {
    auto& p = platform();
    std::optional<int> pid;
    for (const auto& app : p.workspace().runningApplications()) {
        if (app && app->bundleIdentifier == Permissions::settingsApplicationIdentifier) {
            pid = app->processIdentifier;
            break;
        }
    }
    if (!pid) {
        return std::nullopt;
    }
    auto windows = p.windowList().onScreenWindows(true);
    if (!windows) {
        return std::nullopt;
    }
    std::optional<Rect> largest;
    for (const auto& window : *windows) {
        if (window.ownerProcessIdentifier != pid || window.layer != 0) {
            continue;
        }
        const Rect& r = window.bounds;
        if (!largest || r.width() * r.height() > largest->width() * largest->height()) {
            largest = r;
        }
    }
    auto screens = p.screens().screens();
    if (!largest || screens.empty()) {
        return std::nullopt;
    }
    // The window list counts y downward from the primary screen's top.
    return Rect{{largest->minX(), screens.front().frame.maxY() - largest->maxY()}, largest->size};
}

Point origin(Size card, const Rect& window) {
    auto& screens = platform().screens();
    std::optional<Rect> area;
    for (const auto& screen : screens.screens()) {
        if (screen.frame.intersects(window)) {
            area = screen.visibleFrame;
            break;
        }
    }
    if (!area) {
        if (auto main = screens.mainScreen()) {
            area = main->visibleFrame;
        }
    }
    const Rect reference = area.value_or(window);
    const double bottom = std::max(reference.minY(), window.minY());
    const double right = window.maxX() + gap;
    if (right + card.width <= reference.maxX()) {
        return {right, bottom};
    }
    const double left = window.minX() - gap - card.width;
    if (reference.minX() <= left) {
        return {left, bottom};
    }
    return {window.maxX() - card.width - insideInset, window.minY() + insideInset};
}

} // namespace velto::PermissionDragHelper
