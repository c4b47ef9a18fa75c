#include "Commands/VeltoCommands.hpp"

namespace velto::VeltoCommands {

std::vector<LaunchItem> items(std::function<void()> checkForUpdates, std::function<void()> showChangelog) {
    LaunchItem update;
    update.id = "cmd:velto-update";
    update.title = "Check for Updates";
    update.subtitle = "See if a newer Velto is available";
    update.kind = LaunchItem::Kind::command;
    update.icon = LaunchItem::Icon::symbol("arrow.down.circle");
    update.keywords = {"velto", "velto update", "update", "upgrade"};
    update.accessory = "Velto";
    update.run = [checkForUpdates = std::move(checkForUpdates)] {
        if (checkForUpdates) {
            checkForUpdates();
        }
    };

    LaunchItem changelog;
    changelog.id = "cmd:velto-changelog";
    changelog.title = "What's New in Velto";
    changelog.subtitle = "Release notes for recent versions";
    changelog.kind = LaunchItem::Kind::command;
    changelog.icon = LaunchItem::Icon::symbol("list.bullet.rectangle");
    changelog.keywords = {"velto", "velto changelog", "changelog", "release notes", "whats new", "news"};
    changelog.accessory = "Velto";
    changelog.run = [showChangelog = std::move(showChangelog)] {
        if (showChangelog) {
            showChangelog();
        }
    };
    return {std::move(update), std::move(changelog)};
}

} // namespace velto::VeltoCommands
