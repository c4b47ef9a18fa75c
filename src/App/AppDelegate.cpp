#include "App/AppDelegate.hpp"

#include "Hotkey/HyperKey.hpp"
#include "Hotkey/Permissions.hpp"
#include "Platform/Platform.hpp"

#include <algorithm>

namespace velto {

AppDelegate::AppDelegate(Neighbours neighbours, std::function<void()> checkForUpdates,
                         VeltoController::Components components)
    : neighbours_(neighbours), checkForUpdates_(std::move(checkForUpdates)),
      controller_(std::make_unique<VeltoController>(std::move(components), std::move(neighbours))) {}

std::vector<RunningApp> AppDelegate::otherInstances() const {
    auto& p = platform();
    auto identifier = p.application().bundleIdentifier();
    std::vector<RunningApp> others;
    if (!identifier) {
        return others;
    }
    int own = p.workspace().currentProcessIdentifier();
    for (const auto& app : p.workspace().runningApplications()) {
        if (app && app->bundleIdentifier == identifier && app->processIdentifier != own) {
            others.push_back(app);
        }
    }
    return others;
}

void AppDelegate::applicationDidFinishLaunching() {
    auto& p = platform();
    p.application().setAccessoryActivationPolicy();
    terminateOlderInstances();
    // Without an updater the check is the release-notes window: it reads the feed and marks the installed
    // release, so the user sees whether a newer one exists. Nothing is downloaded, installed or run.
    controller_->onCheckForUpdates = checkForUpdates_ ? checkForUpdates_ : neighbours_.showChangelog;
    controller_->applyHyperKeyMapping();
    controller_->configureHotkey();
    controller_->appSwitcher().start();
    controller_->reindex(true);
    auto weak = weakFactory_.getWeakPtr();
    p.executor().post([weak] {
        if (auto self = weak.get()) {
            self->installEditMenu();
        }
    });

    bool regrant = p.userDefaults().boolean(regrantKey);
    p.userDefaults().remove(regrantKey);
    if (controller_->hotkey().health() == HotkeyManager::Health::healthy && !regrant) {
        return;
    }
    p.executor().postDelayed(setupWindowDelay, [weak, regrant] {
        auto self = weak.get();
        if (!self) {
            return;
        }
        if (self->neighbours_.showSetupWindow) {
            self->neighbours_.showSetupWindow(*self->controller_);
        }
        if (regrant && !self->controller_->hotkey().isAccessibilityTrusted.get()) {
            Permissions::requestAccess(Permissions::SettingsPane::accessibility,
                                       self->neighbours_.showDragCard);
        }
    });
}

void AppDelegate::terminateOlderInstances() {
    auto& p = platform();
    auto ownLaunch = p.clock().now();
    int own = p.workspace().currentProcessIdentifier();
    for (const auto& app : p.workspace().runningApplications()) {
        if (app && app->processIdentifier == own && app->launchDate) {
            ownLaunch = *app->launchDate;
        }
    }
    std::vector<RunningApp> older;
    for (const auto& app : otherInstances()) {
        auto launched = app->launchDate.value_or(std::chrono::system_clock::time_point::min());
        if (launched < ownLaunch) {
            older.push_back(app);
        }
    }
    if (older.empty()) {
        return;
    }
    for (const auto& app : older) {
        p.workspace().terminate(app);
    }
    p.executor().postDelayed(forceQuitDelay, [older] {
        auto& workspace = platform().workspace();
        for (const auto& app : older) {
            // Only an instance still running is forced; the handle never reaches a process that took its id.
            if (workspace.refreshed(app)) {
                workspace.forceTerminate(app);
            }
        }
    });
}

void AppDelegate::installEditMenu() {
    auto& menu = platform().mainMenu();
    auto titles = menu.itemTitles();
    if (!titles || std::find(titles->begin(), titles->end(), "Edit") != titles->end()) {
        return;
    }
    MenuSpec edit{"Edit",
                  {
                      {"Undo", "undo:", "z", ModifierFlag::command, false},
                      {"Redo", "redo:", "z", ModifierFlag::shift | ModifierFlag::command, false},
                      MenuItemSpec::separator(),
                      {"Cut", "cut:", "x", ModifierFlag::command, false},
                      {"Copy", "copy:", "c", ModifierFlag::command, false},
                      {"Paste", "paste:", "v", ModifierFlag::command, false},
                      {"Delete", "delete:", "", 0, false},
                      MenuItemSpec::separator(),
                      {"Select All", "selectAll:", "a", ModifierFlag::command, false},
                  }};
    menu.insertMenu(titles->empty() ? 0 : 1, edit);
}

void AppDelegate::applicationWillTerminate() {
    if (!controller_->settings().ownsHyperMapping()) {
        return;
    }
    if (!otherInstances().empty()) {
        return;
    }
    HyperKey::removeSynchronously();
}

} // namespace velto
