#include "Settings/MenuBarMenu.hpp"

#include "App/VeltoController.hpp"

namespace velto {

namespace {

constexpr const char* failurePrefix = "failure:";

MenuBarMenu::Entry action(std::string id, std::string title, std::string shortcut = {}) {
    return {MenuBarMenu::Entry::Kind::action, std::move(id), std::move(title), std::move(shortcut)};
}

MenuBarMenu::Entry separator() {
    return {MenuBarMenu::Entry::Kind::separator, {}, {}, {}};
}

void call(const std::function<void()>& fn) {
    if (fn) {
        fn();
    }
}

} // namespace

MenuBarMenu::MenuBarMenu(VeltoController& controller, ScriptFailureLog& failures, Actions actions)
    : controller_(controller), failures_(failures), actions_(std::move(actions)) {
    subscriptions_.push_back(controller_.hotkey().stateChanged.connect([this] { changed.emit(); }));
    subscriptions_.push_back(
        controller_.hotkey().isAccessibilityTrusted.subscribe([this](const bool&) { changed.emit(); }));
    subscriptions_.push_back(
        failures_.subscribe([this](const std::vector<ScriptFailureLog::Failure>&) { changed.emit(); }));
}

bool MenuBarMenu::isUnhealthy() const {
    return controller_.hotkey().health() != HotkeyManager::Health::healthy;
}

std::vector<MenuBarMenu::Entry> MenuBarMenu::entries() const {
    std::vector<Entry> list;
    if (isUnhealthy()) {
        list.push_back(action("fix", fixTitle));
        list.push_back(separator());
    }
    const auto& failures = failures_.failures();
    if (!failures.empty()) {
        for (const auto& failure : failures) {
            list.push_back(action(failurePrefix + failure.id, "⚠︎ " + failure.name + " failed"));
        }
        list.push_back(action("dismiss", dismissTitle));
        list.push_back(separator());
    }
    list.push_back(action("open", openTitle));
    list.push_back(separator());
    // Command is Control on this desktop: Ctrl+, and Ctrl+Q.
    list.push_back(action("settings", settingsTitle, "Ctrl+,"));
    list.push_back(action("updates", updatesTitle));
    list.push_back(separator());
    list.push_back(action("quit", quitTitle, "Ctrl+Q"));
    return list;
}

MenuBarMenu::Badge MenuBarMenu::badge() const {
    if (isUnhealthy()) {
        return Badge::listenerUnhealthy;
    }
    if (!failures_.failures().empty()) {
        return Badge::scriptFailed;
    }
    return Badge::none;
}

std::optional<std::string> MenuBarMenu::badgeSymbol() const {
    switch (badge()) {
    case Badge::listenerUnhealthy:
        return std::string("exclamationmark.triangle.fill");
    case Badge::scriptFailed:
        return std::string("exclamationmark.circle.fill");
    case Badge::none:
        break;
    }
    return std::nullopt;
}

std::string MenuBarMenu::accessibilityLabel() const {
    switch (badge()) {
    case Badge::listenerUnhealthy:
        return "Velto — can't hear its hotkey";
    case Badge::scriptFailed:
        return "Velto — a script failed";
    case Badge::none:
        break;
    }
    return "Velto";
}

void MenuBarMenu::activate(const std::string& id) {
    if (id == "fix") {
        call(actions_.showSetupWindow);
    } else if (id.rfind(failurePrefix, 0) == 0 || id == "open") {
        // A failure entry leaves the failure on record: the launcher lists it with its own dismiss button.
        controller_.show("");
    } else if (id == "dismiss") {
        failures_.setFailures({});
    } else if (id == "settings") {
        call(actions_.openSettings);
    } else if (id == "updates") {
        call(actions_.checkForUpdates);
    } else if (id == "quit") {
        call(actions_.quit);
    }
}

} // namespace velto
