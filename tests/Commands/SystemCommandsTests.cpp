#include "Commands/SystemCommands.hpp"

#include "Model/VeltoSettings.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <set>

using namespace velto;

namespace {

struct Row {
    const char* id;
    const char* title;
    std::optional<std::string> subtitle;
    const char* symbol;
    std::vector<std::string> keywords;
};

const std::vector<Row>& table() {
    static const std::vector<Row> rows = {
        {"cmd:sleep-display",
         "Sleep Display",
         "Turn the display off without sleeping the computer",
         "display",
         {"screen", "monitor", "off", "blank", "dim"}},
        {"cmd:sleep", "Sleep", "Put the computer to sleep", "moon.zzz.fill", {"suspend", "power"}},
        {"cmd:lock-screen",
         "Lock Screen",
         "Lock immediately and require a password",
         "lock.fill",
         {"secure", "away"}},
        {"cmd:screen-saver", "Start Screen Saver", std::nullopt, "sparkles.tv", {"screensaver", "idle"}},
        {"cmd:log-out",
         "Log Out",
         "End this login session",
         "rectangle.portrait.and.arrow.right",
         {"sign out", "signout"}},
        {"cmd:restart", "Restart", "Restart the computer", "arrow.clockwise.circle", {"reboot"}},
        {"cmd:shut-down", "Shut Down", "Turn the computer off", "power", {"power off", "poweroff", "halt"}},
        {"cmd:dark-mode",
         "Toggle Dark Mode",
         "Switch between light and dark appearance",
         "circle.lefthalf.filled",
         {"theme", "light", "appearance", "night"}},
        {"cmd:night-shift",
         "Toggle Night Light",
         "Warm the display colours",
         "sun.haze.fill",
         {"blue light", "warm", "colour", "color", "eyes"}},
        {"cmd:wifi",
         "Toggle Wi-Fi",
         "Turn the Wi-Fi radio on or off",
         "wifi",
         {"wireless", "airport", "network", "internet"}},
        {"cmd:bluetooth",
         "Toggle Bluetooth",
         "Turn the Bluetooth radio on or off",
         "wave.3.right",
         {"bt", "wireless", "pair"}},
        {"cmd:mute",
         "Toggle Mute",
         "Mute or unmute the output device",
         "speaker.slash.fill",
         {"sound", "silence", "volume", "audio"}},
        {"cmd:volume-up",
         "Volume Up",
         "Raise output volume",
         "speaker.wave.3.fill",
         {"louder", "sound", "audio"}},
        {"cmd:volume-down",
         "Volume Down",
         "Lower output volume",
         "speaker.wave.1.fill",
         {"quieter", "sound", "audio"}},
        {"cmd:empty-trash",
         "Empty Trash",
         "Permanently delete everything in the Trash",
         "trash.fill",
         {"bin", "delete", "clean"}},
        {"cmd:eject-all",
         "Eject All Disks",
         "Unmount every ejectable volume",
         "eject.fill",
         {"unmount", "usb", "drive", "volume", "disk"}},
        {"cmd:hidden-files",
         "Toggle Hidden Files",
         "Show or hide dotfiles in the file manager",
         "eye.fill",
         {"dotfiles", "invisible", "finder", "show"}},
        {"cmd:restart-finder", "Restart File Manager", std::nullopt, "macwindow", {"relaunch", "kill"}},
        {"cmd:restart-dock",
         "Restart Dock",
         "This desktop has no dock to restart",
         "dock.rectangle",
         {"relaunch", "kill"}},
        {"cmd:flush-dns",
         "Flush DNS Cache",
         "Requires an administrator password",
         "network",
         {"resolver", "mdnsresponder", "dscacheutil", "hosts"}},
    };
    return rows;
}

LaunchItem find(const std::vector<LaunchItem>& items, const std::string& id) {
    for (const auto& item : items) {
        if (item.id == id) {
            return item;
        }
    }
    ADD_FAILURE() << "no command " << id;
    return LaunchItem{id,    "",           std::nullopt, LaunchItem::Kind::command, {}, {}, std::nullopt,
                      false, std::nullopt, [] {}};
}

class SystemCommandsTest : public ::testing::Test {
protected:
    SimPlatform sim;
    VeltoSettings settings{sim.userDefaults()};

    void run(const std::string& id) {
        find(SystemCommands::all(settings), id).run();
        sim.runUntilIdle();
    }
};

} // namespace

TEST_F(SystemCommandsTest, TheTwentyCommandsInTableOrderWithTheirFields) {
    const auto items = SystemCommands::all(settings);
    ASSERT_EQ(items.size(), table().size());
    ASSERT_EQ(items.size(), 20u);
    std::set<std::string> ids;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        const auto& row = table()[i];
        EXPECT_EQ(item.id, row.id) << i;
        EXPECT_EQ(item.title, row.title) << row.id;
        EXPECT_EQ(item.subtitle, row.subtitle) << row.id;
        EXPECT_EQ(item.icon.type, LaunchItem::Icon::Type::symbol) << row.id;
        EXPECT_EQ(item.icon.value, row.symbol) << row.id;
        EXPECT_EQ(item.keywords, row.keywords) << row.id;
        EXPECT_EQ(item.kind, LaunchItem::Kind::command) << row.id;
        EXPECT_EQ(item.accessory, std::optional<std::string>("System")) << row.id;
        EXPECT_FALSE(item.isEphemeral) << row.id;
        EXPECT_FALSE(item.revealURL) << row.id;
        EXPECT_TRUE(item.run) << row.id;
        EXPECT_EQ(item.id.rfind("cmd:", 0), 0u) << row.id;
        ids.insert(item.id);
    }
    EXPECT_EQ(ids.size(), 20u);
}

TEST_F(SystemCommandsTest, TheSettingsAreNotConsultedAndEveryCallBuildsEqualItems) {
    const auto before = SystemCommands::all(settings);
    settings.includesSystemCommands.set(false);
    EXPECT_EQ(SystemCommands::all(settings), before);
}

TEST(SystemCommandsRunTest, CommandsWithoutConfirmationRunTheirActionAtOnce) {
    struct Case {
        const char* id;
        std::vector<std::string> commandLines;
        std::vector<std::string> scripts;
    };
    const std::vector<Case> cases = {
        {"cmd:sleep-display", {"/usr/bin/pmset displaysleepnow"}, {}},
        {"cmd:sleep", {"/usr/bin/pmset sleepnow"}, {}},
        {"cmd:dark-mode",
         {},
         {"tell application \"System Events\" to tell appearance preferences to set dark mode to not dark "
          "mode"}},
        {"cmd:eject-all", {}, {"tell application \"Finder\" to eject (every disk whose ejectable is true)"}},
        {"cmd:hidden-files",
         {"/usr/bin/defaults read com.apple.finder AppleShowAllFiles",
          "/usr/bin/defaults write com.apple.finder AppleShowAllFiles -bool true", "/usr/bin/killall Finder"},
         {}},
        {"cmd:restart-finder", {"/usr/bin/killall Finder"}, {}},
        {"cmd:restart-dock", {"/usr/bin/killall Dock"}, {}},
        {"cmd:flush-dns",
         {},
         {"do shell script \"dscacheutil -flushcache; killall -HUP mDNSResponder\" with administrator "
          "privileges"}},
    };
    for (const auto& c : cases) {
        SimPlatform local;
        VeltoSettings localSettings{local.userDefaults()};
        find(SystemCommands::all(localSettings), c.id).run();
        local.runUntilIdle();
        EXPECT_TRUE(local.alerts().shown.empty()) << c.id;
        EXPECT_EQ(local.processes().commandLines(), c.commandLines) << c.id;
        EXPECT_EQ(local.appleScript().sources(), c.scripts) << c.id;
    }
}

TEST_F(SystemCommandsTest, StateCommandsActThroughTheirServices) {
    run("cmd:lock-screen");
    EXPECT_EQ(sim.systemServices().screenLocks, 1);
    run("cmd:screen-saver");
    ASSERT_EQ(sim.workspace().openedApplications.size(), 1u);
    EXPECT_EQ(sim.workspace().openedApplications[0].bundlePath,
              "/System/Library/CoreServices/ScreenSaverEngine.app");
    run("cmd:night-shift");
    EXPECT_EQ(sim.systemServices().nightShift, std::optional<bool>(true));
    EXPECT_TRUE(sim.processes().commandLines().empty());
    run("cmd:wifi"); // the interface is on: switched off with the tool
    EXPECT_EQ(sim.processes().commandLines(),
              (std::vector<std::string>{"/usr/sbin/networksetup -setairportpower en0 off"}));
    EXPECT_TRUE(sim.alerts().shown.empty());
    EXPECT_TRUE(sim.appleScript().sources().empty());
}

TEST_F(SystemCommandsTest, MuteAndTheVolumeStepsOfEqualSizeAndOppositeSign) {
    SimAudioDevices::Device device;
    device.info = {3, "uid-3", "Speakers", 0, true};
    device.volumes[0] = 0.5;
    device.muted = true;
    sim.audioDevices().deviceList = {device};
    sim.audioDevices().defaultOutput = 3;
    auto& stored = sim.audioDevices().deviceList[0];

    run("cmd:volume-down");
    EXPECT_EQ(stored.volumes.at(0), 0.4375);
    EXPECT_EQ(stored.muted, std::optional<bool>(true));
    run("cmd:volume-up");
    EXPECT_EQ(stored.volumes.at(0), 0.5);
    EXPECT_EQ(stored.muted, std::optional<bool>(false));
    run("cmd:mute");
    EXPECT_EQ(stored.muted, std::optional<bool>(true));
}

TEST_F(SystemCommandsTest, BluetoothReadsThePowerThenWritesTheOpposite) {
    sim.systemServices().bluetooth = true;
    run("cmd:bluetooth");
    EXPECT_EQ(sim.systemServices().bluetooth, std::optional<bool>(false));
    run("cmd:bluetooth");
    EXPECT_EQ(sim.systemServices().bluetooth, std::optional<bool>(true));

    // Without the service, or with an unreadable state, nothing is written.
    sim.systemServices().bluetooth = std::nullopt;
    run("cmd:bluetooth");
    EXPECT_EQ(sim.systemServices().bluetooth, std::nullopt);
    sim.systemServices().bluetooth = false;
    sim.systemServices().bluetoothAvailable = false;
    run("cmd:bluetooth");
    EXPECT_EQ(sim.systemServices().bluetooth, std::optional<bool>(false));
}

TEST(SystemCommandsRunTest, FourCommandsAskFirstAndDecliningRunsNothing) {
    struct Case {
        const char* id;
        const char* title;
        const char* message;
        const char* button;
        const char* script;
    };
    const std::vector<Case> cases = {
        {"cmd:log-out", "Log Out?", "Apps with unsaved changes will ask you to save.", "Log Out",
         "tell application \"System Events\" to log out"},
        {"cmd:restart", "Restart?", "Apps with unsaved changes will ask you to save.", "Restart",
         "tell application \"System Events\" to restart"},
        {"cmd:shut-down", "Shut Down?", "Apps with unsaved changes will ask you to save.", "Shut Down",
         "tell application \"System Events\" to shut down"},
        {"cmd:empty-trash", "Empty the Trash?", "Items in the Trash will be deleted permanently.",
         "Empty Trash", "tell application \"Finder\" to empty trash"},
    };
    for (const auto& c : cases) {
        SimPlatform local;
        VeltoSettings localSettings{local.userDefaults()};
        const LaunchItem item = find(SystemCommands::all(localSettings), c.id);
        item.run();
        local.runUntilIdle();
        ASSERT_EQ(local.alerts().shown.size(), 1u) << c.id;
        const auto& alert = local.alerts().shown[0];
        EXPECT_EQ(alert.title, c.title);
        EXPECT_EQ(alert.message, c.message);
        EXPECT_EQ(alert.style, AlertStyle::warning);
        EXPECT_EQ(alert.buttons, (std::vector<std::string>{c.button, "Cancel"})) << c.id;
        EXPECT_TRUE(local.appleScript().sources().empty()) << c.id << ": nothing before the answer";

        local.alerts().answer(1); // Cancel
        local.runUntilIdle();
        EXPECT_TRUE(local.appleScript().sources().empty()) << c.id << ": declined";

        item.run();
        local.alerts().answer(0);
        local.runUntilIdle();
        EXPECT_EQ(local.appleScript().sources(), (std::vector<std::string>{c.script})) << c.id;
        EXPECT_TRUE(local.processes().commandLines().empty()) << c.id;
    }
}
