#include "Commands/CommandTabSwitcher.hpp"

#include "Commands/AppSwitcher.hpp"
#include "Launcher/LauncherMetrics.hpp"
#include "Launcher/LauncherPanelController.hpp"
#include "Launcher/SpaceGuard.hpp"
#include "Model/CommandTabPosition.hpp"
#include "Model/VeltoSettings.hpp"
#include "Platform/Platform.hpp"
#include "Support/VeltoLog.hpp"

#include <algorithm>
#include <cmath>

namespace velto {

namespace {

constexpr unsigned overlayBehaviour = ManagedWindow::canJoinAllSpaces | ManagedWindow::stationary |
                                      ManagedWindow::ignoresCycle | ManagedWindow::fullScreenAuxiliary;
constexpr unsigned forcingBehaviour =
    (overlayBehaviour & ~ManagedWindow::canJoinAllSpaces) | ManagedWindow::moveToActiveSpace;

// The file manager is never quit from the switcher: the desktop would lose its windows and icons.
constexpr const char* fileManagerIdentifier = "com.apple.finder";

std::optional<std::size_t> indexOf(const std::vector<RunningApp>& apps, const RunningApp& app) {
    auto found = std::find_if(apps.begin(), apps.end(), [&](const RunningApp& a) { return sameApp(a, app); });
    if (found == apps.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - apps.begin());
}

} // namespace

CommandTabSwitcher::CommandTabSwitcher(AppSwitcher& appSwitcher, VeltoSettings& settings)
    : appSwitcher_(appSwitcher), settings_(settings) {}

CommandTabSwitcher::~CommandTabSwitcher() {
    revealTask_.cancel();
    audit_.cancel();
}

PanelWindows::Style CommandTabSwitcher::recipe() {
    PanelWindows::Style style = LauncherPanelController::recipe();
    style.contentSize = {440, 64};
    style.canBecomeKey = false;
    return style;
}

void CommandTabSwitcher::handle(const HotkeyManager::CommandTabEvent& event) {
    using Type = HotkeyManager::CommandTabEvent::Type;
    switch (event.type) {
    case Type::advance:
        if (isActive_) {
            step(event.step);
        } else {
            begin(event.step);
        }
        return;
    case Type::choose: {
        if (!isActive_) {
            return;
        }
        const auto& apps = apps_.get();
        for (std::size_t i = 0; i < apps.size(); ++i) {
            if (AppSwitcher::number(i, apps, current_.get()) == event.index) {
                selection_.set(static_cast<int>(i));
                commit();
                return;
            }
        }
        return;
    }
    case Type::quit:
        quitSelection();
        return;
    case Type::searchWindows:
        end();
        if (onSearchWindows) {
            onSearchWindows();
        }
        return;
    case Type::commit:
        commit();
        return;
    case Type::cancel:
        end();
        return;
    }
}

void CommandTabSwitcher::begin(int firstStep) {
    isActive_ = true;
    if (onBegin) {
        onBegin();
    }
    auto& workspace = platform().workspace();
    current_.set(workspace.frontmostApplication());
    apps_.set(appSwitcher_.apps(current_.get()));
    const auto& apps = apps_.get();
    if (apps.empty()) {
        return;
    }
    if (auto screen = screenUnderPointer()) {
        maximumWidth_.set(std::round(0.9 * screen->visibleFrame.width()));
    }
    const int last = static_cast<int>(apps.size()) - 1;
    if (current_.get() && sameApp(apps.back(), current_.get())) {
        selection_.set(last);
        step(firstStep);
    } else {
        selection_.set(firstStep > 0 ? 0 : last);
    }

    auto weak = weakFactory_.getWeakPtr();
    terminations_ = workspace.didTerminateApplication.connect([weak](const RunningApp& app) {
        if (auto self = weak.get(); self && app) {
            self->remove(app);
        }
    });
    revealTask_ = platform().executor().postDelayed(revealDelay, [weak] {
        if (auto self = weak.get(); self && self->isActive_) {
            self->showPanel();
        }
    });
}

void CommandTabSwitcher::step(int by) {
    const int count = static_cast<int>(apps_.get().size());
    if (count == 0) {
        return;
    }
    selection_.set(((selection_.get() + by) % count + count) % count);
}

void CommandTabSwitcher::commit() {
    if (!isActive_) {
        return;
    }
    const auto& apps = apps_.get();
    const int index = selection_.get();
    RunningApp chosen = index >= 0 && index < static_cast<int>(apps.size()) ? apps[index] : nullptr;
    const RunningApp current = current_.get();
    end();
    if (!chosen || sameApp(chosen, current)) {
        return;
    }
    // The running instance is brought forward: opening its desktop entry, as a bundle is opened elsewhere,
    // would start another instance of it on this desktop.
    platform().workspace().activate(chosen);
}

void CommandTabSwitcher::quitSelection() {
    const auto& apps = apps_.get();
    const int index = selection_.get();
    if (!isActive_ || index < 0 || index >= static_cast<int>(apps.size())) {
        return;
    }
    const RunningApp app = apps[index];
    if (!app || app->bundleIdentifier == fileManagerIdentifier) {
        return;
    }
    VeltoLog::hotkey().log("⌘⇥ quitting " + (app->localizedName.empty() ? "an app" : app->localizedName));
    platform().workspace().terminate(app);
}

void CommandTabSwitcher::select(const RunningApp& app) {
    if (!isActive_) {
        return;
    }
    if (auto index = indexOf(apps_.get(), app)) {
        selection_.set(static_cast<int>(*index));
        commit();
    }
}

void CommandTabSwitcher::end() {
    if (!isActive_) {
        return;
    }
    isActive_ = false;
    revealTask_.cancel();
    revealTask_ = {};
    terminations_.reset();
    audit_.cancel();
    audit_ = {};
    if (panel_) {
        panel_->orderOut();
    }
    apps_.set({});
    current_.set(nullptr);
    if (onEnd) {
        onEnd();
    }
}

void CommandTabSwitcher::remove(RunningApp app) {
    if (!isActive_) {
        return;
    }
    auto index = indexOf(apps_.get(), app);
    if (!index) {
        return;
    }
    auto apps = apps_.get();
    apps.erase(apps.begin() + static_cast<std::ptrdiff_t>(*index));
    apps_.set(apps);
    if (sameApp(current_.get(), app)) {
        current_.set(nullptr);
    }
    if (apps.empty()) {
        end();
        return;
    }
    const int i = static_cast<int>(*index);
    if (i < selection_.get() || selection_.get() >= static_cast<int>(apps.size())) {
        selection_.set(selection_.get() - 1);
    }
}

std::optional<Screen> CommandTabSwitcher::screenUnderPointer() const {
    return LauncherPanelController::screenContaining(platform().screens().mouseLocation());
}

std::shared_ptr<PanelWindow> CommandTabSwitcher::makePanel() {
    auto panel = platform().panelWindows().makePanel(recipe());
    if (makeOverlay) {
        panel->setContent(makeOverlay(*this));
    }
    return panel;
}

void CommandTabSwitcher::showPanel() {
    if (!panel_) {
        panel_ = makePanel();
    }
    auto screen = screenUnderPointer();
    if (!screen) {
        return;
    }
    present(*panel_, *screen);
    if (!panel_->isOnActiveSpace()) {
        VeltoLog::panel().error("⌘⇥ switcher not on the active Space after ordering front; forcing");
        panel_->orderOut();
        panel_->setCollectionBehaviour(forcingBehaviour);
        panel_->orderFrontRegardless();
        panel_->setCollectionBehaviour(overlayBehaviour);
    }
    if (!panel_->isOnActiveSpace()) {
        rebuildPanel(*screen);
    }
    SpaceGuard::logPresentation(*panel_, displayName);
    audit_.cancel();
    auto weak = weakFactory_.getWeakPtr();
    audit_ = SpaceGuard::auditLater(panel_, displayName, [weak] {
        auto self = weak.get();
        return self && self->isActive_;
    });
}

void CommandTabSwitcher::present(PanelWindow& panel, const Screen& screen) {
    panel.layoutIfNeeded();
    if (auto fitting = panel.fittingSize()) {
        panel.setContentSize(*fitting);
    }
    Point origin = velto::origin(settings_.commandTabPosition(), panel.frame().size, screen.visibleFrame,
                                 settings_.panelPlacement());
    panel.setFrameOrigin({std::round(origin.x), std::round(origin.y)});
    panel.setCollectionBehaviour(overlayBehaviour);
    panel.orderFrontRegardless();
}

void CommandTabSwitcher::rebuildPanel(const Screen& screen) {
    VeltoLog::panel().error("⌘⇥ switcher's Space assignment is wedged; rebuilding the panel");
    panel_->orderOut();
    panel_->setContent(nullptr);
    panel_ = makePanel();
    present(*panel_, screen);
}

} // namespace velto
