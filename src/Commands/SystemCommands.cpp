#include "Commands/SystemCommands.hpp"

#include "Commands/Feedback.hpp"
#include "Commands/SystemActions.hpp"
#include "Platform/Platform.hpp"

#include <optional>
#include <string>
#include <utility>

namespace velto::SystemCommands {

namespace {

struct Confirmation {
    std::string title;
    std::string message;
    std::string button;
};

const char* const unsavedChangesMessage = "Apps with unsaved changes will ask you to save.";

LaunchItem command(std::string id, std::string title, std::optional<std::string> subtitle, std::string symbol,
                   std::vector<std::string> keywords, std::optional<Confirmation> confirm,
                   std::function<void()> action) {
    LaunchItem::Action run;
    if (confirm) {
        run = [confirm = std::move(*confirm), action = std::move(action)] {
            Feedback::confirm(confirm.title, confirm.message, confirm.button, [action](bool confirmed) {
                if (confirmed) {
                    action();
                }
            });
        };
    } else {
        run = std::move(action);
    }
    return LaunchItem{std::move(id),
                      std::move(title),
                      std::move(subtitle),
                      LaunchItem::Kind::command,
                      LaunchItem::Icon::symbol(std::move(symbol)),
                      std::move(keywords),
                      std::string("System"),
                      false,
                      std::nullopt,
                      std::move(run)};
}

// The Bluetooth controller's power is read, then the opposite written; an unreadable state leaves it alone.
void toggleBluetooth() {
    auto& services = platform().systemServices();
    if (!services.hasBluetoothPower()) {
        return;
    }
    if (const auto on = services.isBluetoothPoweredOn()) {
        services.setBluetoothPower(!*on);
    }
}

std::vector<LaunchItem> power() {
    std::vector<LaunchItem> items;
    items.push_back(command(
        "cmd:sleep-display", "Sleep Display", "Turn the display off without sleeping the computer", "display",
        {"screen", "monitor", "off", "blank", "dim"}, std::nullopt, [] { SystemActions::sleepDisplay(); }));
    items.push_back(command("cmd:sleep", "Sleep", "Put the computer to sleep", "moon.zzz.fill",
                            {"suspend", "power"}, std::nullopt, [] { SystemActions::sleepSystem(); }));
    items.push_back(command("cmd:lock-screen", "Lock Screen", "Lock immediately and require a password",
                            "lock.fill", {"secure", "away"}, std::nullopt,
                            [] { SystemActions::lockScreen(); }));
    items.push_back(command("cmd:screen-saver", "Start Screen Saver", std::nullopt, "sparkles.tv",
                            {"screensaver", "idle"}, std::nullopt,
                            [] { SystemActions::startScreenSaver(); }));
    items.push_back(command("cmd:log-out", "Log Out", "End this login session",
                            "rectangle.portrait.and.arrow.right", {"sign out", "signout"},
                            Confirmation{"Log Out?", unsavedChangesMessage, "Log Out"},
                            [] { SystemActions::logOut(); }));
    items.push_back(command("cmd:restart", "Restart", "Restart the computer", "arrow.clockwise.circle",
                            {"reboot"}, Confirmation{"Restart?", unsavedChangesMessage, "Restart"},
                            [] { SystemActions::restart(); }));
    items.push_back(command(
        "cmd:shut-down", "Shut Down", "Turn the computer off", "power", {"power off", "poweroff", "halt"},
        Confirmation{"Shut Down?", unsavedChangesMessage, "Shut Down"}, [] { SystemActions::shutDown(); }));
    return items;
}

std::vector<LaunchItem> appearance() {
    std::vector<LaunchItem> items;
    items.push_back(command("cmd:dark-mode", "Toggle Dark Mode", "Switch between light and dark appearance",
                            "circle.lefthalf.filled", {"theme", "light", "appearance", "night"}, std::nullopt,
                            [] { SystemActions::toggleDarkMode(); }));
    items.push_back(command("cmd:night-shift", "Toggle Night Light", "Warm the display colours",
                            "sun.haze.fill", {"blue light", "warm", "colour", "color", "eyes"}, std::nullopt,
                            [] { SystemActions::toggleNightShift(); }));
    return items;
}

std::vector<LaunchItem> radios() {
    std::vector<LaunchItem> items;
    items.push_back(command("cmd:wifi", "Toggle Wi-Fi", "Turn the Wi-Fi radio on or off", "wifi",
                            {"wireless", "airport", "network", "internet"}, std::nullopt,
                            [] { SystemActions::toggleWiFi(); }));
    items.push_back(command("cmd:bluetooth", "Toggle Bluetooth", "Turn the Bluetooth radio on or off",
                            "wave.3.right", {"bt", "wireless", "pair"}, std::nullopt,
                            [] { toggleBluetooth(); }));
    return items;
}

std::vector<LaunchItem> audio() {
    std::vector<LaunchItem> items;
    items.push_back(command("cmd:mute", "Toggle Mute", "Mute or unmute the output device",
                            "speaker.slash.fill", {"sound", "silence", "volume", "audio"}, std::nullopt,
                            [] { SystemActions::toggleMute(); }));
    items.push_back(command("cmd:volume-up", "Volume Up", "Raise output volume", "speaker.wave.3.fill",
                            {"louder", "sound", "audio"}, std::nullopt,
                            [] { SystemActions::adjustVolume(SystemActions::volumeStep); }));
    items.push_back(command("cmd:volume-down", "Volume Down", "Lower output volume", "speaker.wave.1.fill",
                            {"quieter", "sound", "audio"}, std::nullopt,
                            [] { SystemActions::adjustVolume(-SystemActions::volumeStep); }));
    return items;
}

std::vector<LaunchItem> housekeeping() {
    std::vector<LaunchItem> items;
    items.push_back(command(
        "cmd:empty-trash", "Empty Trash", "Permanently delete everything in the Trash", "trash.fill",
        {"bin", "delete", "clean"},
        Confirmation{"Empty the Trash?", "Items in the Trash will be deleted permanently.", "Empty Trash"},
        [] { SystemActions::emptyTrash(); }));
    items.push_back(command("cmd:eject-all", "Eject All Disks", "Unmount every ejectable volume",
                            "eject.fill", {"unmount", "usb", "drive", "volume", "disk"}, std::nullopt,
                            [] { SystemActions::ejectAllDisks(); }));
    items.push_back(command("cmd:hidden-files", "Toggle Hidden Files",
                            "Show or hide dotfiles in the file manager", "eye.fill",
                            {"dotfiles", "invisible", "finder", "show"}, std::nullopt,
                            [] { SystemActions::toggleHiddenFiles(); }));
    items.push_back(command("cmd:restart-finder", "Restart File Manager", std::nullopt, "macwindow",
                            {"relaunch", "kill"}, std::nullopt, [] { SystemActions::restartFinder(); }));
    items.push_back(command("cmd:restart-dock", "Restart Dock", "This desktop has no dock to restart",
                            "dock.rectangle", {"relaunch", "kill"}, std::nullopt,
                            [] { SystemActions::restartDock(); }));
    items.push_back(command("cmd:flush-dns", "Flush DNS Cache", "Requires an administrator password",
                            "network", {"resolver", "mdnsresponder", "dscacheutil", "hosts"}, std::nullopt,
                            [] { SystemActions::flushDNS(); }));
    return items;
}

} // namespace

std::vector<LaunchItem> all(const VeltoSettings& /*settings*/) {
    std::vector<LaunchItem> items;
    for (auto group : {power, appearance, radios, audio, housekeeping}) {
        for (auto& item : group()) {
            items.push_back(std::move(item));
        }
    }
    return items;
}

} // namespace velto::SystemCommands
