#include "Commands/SystemActions.hpp"

#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace velto;

namespace {

using Action = std::function<void(SystemActions::Completion)>;

struct FixedAction {
    const char* name;
    Action action;
    std::vector<std::string> commandLines;
    std::vector<std::string> scripts;
};

const std::vector<FixedAction>& fixedActions() {
    static const std::vector<FixedAction> table = {
        {"sleepDisplay", SystemActions::sleepDisplay, {"/usr/bin/pmset displaysleepnow"}, {}},
        {"sleepSystem", SystemActions::sleepSystem, {"/usr/bin/pmset sleepnow"}, {}},
        {"restartFinder", SystemActions::restartFinder, {"/usr/bin/killall Finder"}, {}},
        {"restartDock", SystemActions::restartDock, {"/usr/bin/killall Dock"}, {}},
        {"logOut", SystemActions::logOut, {}, {"tell application \"System Events\" to log out"}},
        {"restart", SystemActions::restart, {}, {"tell application \"System Events\" to restart"}},
        {"shutDown", SystemActions::shutDown, {}, {"tell application \"System Events\" to shut down"}},
        {"toggleDarkMode",
         SystemActions::toggleDarkMode,
         {},
         {"tell application \"System Events\" to tell appearance preferences to set dark mode to not dark "
          "mode"}},
        {"emptyTrash", SystemActions::emptyTrash, {}, {"tell application \"Finder\" to empty trash"}},
        {"ejectAllDisks",
         SystemActions::ejectAllDisks,
         {},
         {"tell application \"Finder\" to eject (every disk whose ejectable is true)"}},
        {"flushDNS",
         SystemActions::flushDNS,
         {},
         {"do shell script \"dscacheutil -flushcache; killall -HUP mDNSResponder\" with administrator "
          "privileges"}},
    };
    return table;
}

// A default output device (id 7) with a main volume.
SimAudioDevices::Device outputDevice(std::optional<double> mainVolume, std::optional<bool> muted = false) {
    SimAudioDevices::Device device;
    device.info = {7, "uid-7", "Speakers", 0, true};
    device.hasMainVolume = mainVolume.has_value();
    if (mainVolume) {
        device.volumes[0] = *mainVolume;
    }
    device.muted = muted;
    return device;
}

} // namespace

TEST(SystemActionsTest, EachFixedActionRunsItsExactToolOrScriptAndFinishesAfterIt) {
    for (const auto& row : fixedActions()) {
        SimPlatform sim;
        int finished = 0;
        row.action([&] { ++finished; });
        EXPECT_EQ(finished, 0) << row.name << ": the tool or script has not run yet";
        sim.runUntilIdle();
        EXPECT_EQ(finished, 1) << row.name;
        EXPECT_EQ(sim.processes().commandLines(), row.commandLines) << row.name;
        EXPECT_EQ(sim.appleScript().sources(), row.scripts) << row.name;
    }
}

TEST(SystemActionsTest, ToolArgumentsArePassedOneByOneNeverThroughAShell) {
    SimPlatform sim;
    SystemActions::sleepDisplay();
    sim.runUntilIdle();
    const auto requests = sim.processes().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].executable, "/usr/bin/pmset");
    EXPECT_EQ(requests[0].arguments, (std::vector<std::string>{"displaysleepnow"}));
}

TEST(SystemActionsTest, FailingToolsAndScriptsAreIgnored) {
    SimPlatform sim;
    sim.processes().setResult("/usr/bin/killall", 1, "No matching processes");
    sim.appleScript().setResult("tell application \"Finder\" to empty trash", std::nullopt);
    int finished = 0;
    SystemActions::restartDock([&] { ++finished; });
    SystemActions::emptyTrash([&] { ++finished; });
    SystemActions::sleepSystem([&] { ++finished; }); // no handler: the tool fails to start
    sim.runUntilIdle();
    EXPECT_EQ(finished, 3);
}

TEST(SystemActionsTest, InsertWritesThePasteboardThenPastesWithCommandVAfterTwelveHundredths) {
    SimPlatform sim;
    sim.pasteboard().setText("what was there");
    bool finished = false;
    SystemActions::insert("🎉", [&] { finished = true; });
    EXPECT_EQ(sim.pasteboard().written, (std::vector<std::string>{"🎉"}));
    EXPECT_TRUE(sim.keyEvents().posted.empty());

    sim.advance(seconds(0.119));
    EXPECT_TRUE(sim.keyEvents().posted.empty());
    EXPECT_FALSE(finished);

    sim.advance(seconds(0.001));
    const std::vector<SimKeyEvents::Posted> paste{{9, true, ModifierFlag::command},
                                                  {9, false, ModifierFlag::command}};
    EXPECT_EQ(sim.keyEvents().posted, paste);
    EXPECT_TRUE(finished);
    // The glyph stays; what was there before is not put back.
    EXPECT_EQ(sim.pasteboard().string(), std::optional<std::string>("🎉"));
}

TEST(SystemActionsTest, AFailedPasteboardWriteIsNeverPasted) {
    SimPlatform sim;
    sim.pasteboard().setText("a password copied earlier");
    sim.pasteboard().failsWrites = true;
    bool finished = false;
    SystemActions::insert("\xE2\x82\xAC", [&] { finished = true; });
    sim.advance(seconds(1));
    EXPECT_TRUE(finished);
    // No Command-V: it would paste the earlier contents into the frontmost application.
    EXPECT_TRUE(sim.keyEvents().posted.empty());
    EXPECT_EQ(sim.pasteboard().string(), std::optional<std::string>("a password copied earlier"));
    EXPECT_TRUE(sim.pasteboard().written.empty());
}

TEST(SystemActionsTest, InsertWithoutSyntheticKeysOnlyWritesThePasteboard) {
    SimPlatform sim;
    sim.keyEvents().available = false;
    SystemActions::insert("⌘");
    sim.advance(seconds(1));
    EXPECT_EQ(sim.pasteboard().written, (std::vector<std::string>{"⌘"}));
    EXPECT_TRUE(sim.keyEvents().posted.empty());
}

TEST(SystemActionsTest, LockScreenUsesTheSystemLockAndNeverThePowerTool) {
    SimPlatform sim;
    bool finished = false;
    SystemActions::lockScreen([&] { finished = true; });
    sim.runUntilIdle();
    EXPECT_TRUE(finished);
    EXPECT_EQ(sim.systemServices().screenLocks, 1);
    EXPECT_TRUE(sim.processes().commandLines().empty());
}

TEST(SystemActionsTest, LockScreenFallsBackToSleepingTheDisplay) {
    SimPlatform sim;
    sim.systemServices().lockScreenAvailable = false;
    bool finished = false;
    SystemActions::lockScreen([&] { finished = true; });
    sim.runUntilIdle();
    EXPECT_TRUE(finished);
    EXPECT_EQ(sim.systemServices().screenLocks, 0);
    EXPECT_EQ(sim.processes().commandLines(), (std::vector<std::string>{"/usr/bin/pmset displaysleepnow"}));
}

TEST(SystemActionsTest, StartScreenSaverOpensTheScreenSaverActivated) {
    SimPlatform sim;
    sim.workspace().setOpenSucceeds(false); // an error is ignored
    bool finished = false;
    SystemActions::startScreenSaver([&] { finished = true; });
    sim.runUntilIdle();
    EXPECT_TRUE(finished);
    ASSERT_EQ(sim.workspace().openedApplications.size(), 1u);
    EXPECT_EQ(sim.workspace().openedApplications[0].bundlePath,
              "/System/Library/CoreServices/ScreenSaverEngine.app");
    EXPECT_TRUE(sim.workspace().openedApplications[0].configuration.activates);
}

TEST(SystemActionsTest, NightShiftFlipsAndAnUnreadableStateTurnsItOn) {
    struct Case {
        std::optional<bool> before;
        bool after;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}, Case{std::nullopt, true}}) {
        SimPlatform sim;
        sim.systemServices().nightShift = c.before;
        SystemActions::toggleNightShift();
        EXPECT_EQ(sim.systemServices().nightShift, std::optional<bool>(c.after)) << c.before.value_or(false);
    }
}

TEST(SystemActionsTest, NightShiftWithoutTheServiceDoesNothing) {
    SimPlatform sim;
    sim.systemServices().nightShiftAvailable = false;
    bool finished = false;
    SystemActions::toggleNightShift([&] { finished = true; });
    EXPECT_TRUE(finished);
    EXPECT_EQ(sim.systemServices().nightShift, std::optional<bool>(false));
}

TEST(SystemActionsTest, WiFiRunsTheNetworkToolWithTheOppositeOfThePower) {
    struct Case {
        const char* label;
        std::optional<WiFiInterface> interface;
        std::vector<std::vector<std::string>> arguments; // of each run of the network tool
    };
    const Case cases[] = {
        {"on", WiFiInterface{"en0", true}, {{"-setairportpower", "en0", "off"}}},
        {"off", WiFiInterface{"en1", false}, {{"-setairportpower", "en1", "on"}}},
        {"an interface without a name", WiFiInterface{std::nullopt, true}, {}},
        {"no interface", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SimPlatform sim;
        sim.wifi().interface = c.interface;
        sim.processes().setResult("/usr/sbin/networksetup", 0, "");
        bool finished = false;
        SystemActions::toggleWiFi([&] { finished = true; });
        EXPECT_EQ(finished, c.arguments.empty()) << c.label << ": finishes only after the tool";
        sim.runUntilIdle();
        EXPECT_TRUE(finished) << c.label;
        std::vector<std::vector<std::string>> arguments;
        for (const auto& request : sim.processes().requests()) {
            EXPECT_EQ(request.executable, "/usr/sbin/networksetup") << c.label;
            arguments.push_back(request.arguments);
        }
        EXPECT_EQ(arguments, c.arguments) << c.label;
    }
}

TEST(SystemActionsTest, AFailingNetworkToolIsIgnored) {
    SimPlatform sim;
    sim.processes().setResult("/usr/sbin/networksetup", 4, "** Error: The parameters were not valid.");
    bool finished = false;
    SystemActions::toggleWiFi([&] { finished = true; });
    sim.runUntilIdle();
    EXPECT_TRUE(finished);
    EXPECT_EQ(sim.processes().commandLines(),
              (std::vector<std::string>{"/usr/sbin/networksetup -setairportpower en0 off"}));
}

TEST(SystemActionsTest, MuteFlipsTheDefaultOutput) {
    for (bool muted : {false, true}) {
        SimPlatform sim;
        sim.audioDevices().deviceList = {outputDevice(0.5, muted)};
        sim.audioDevices().defaultOutput = 7;
        SystemActions::toggleMute();
        EXPECT_EQ(sim.audioDevices().deviceList[0].muted, std::optional<bool>(!muted));
    }
}

TEST(SystemActionsTest, MuteWithoutADefaultDeviceOrMutePropertyChangesNothing) {
    struct Case {
        const char* name;
        std::optional<AudioDeviceID> defaultOutput;
        std::optional<bool> muted;
        std::optional<bool> after;
    };
    for (const Case& c : {Case{"no default", std::nullopt, false, false}, Case{"default 0", 0, false, false},
                          Case{"no mute property", 7, std::nullopt, std::nullopt}}) {
        SimPlatform sim;
        sim.audioDevices().deviceList = {outputDevice(0.5, c.muted)};
        sim.audioDevices().defaultOutput = c.defaultOutput;
        bool finished = false;
        SystemActions::toggleMute([&] { finished = true; });
        EXPECT_TRUE(finished) << c.name;
        EXPECT_EQ(sim.audioDevices().deviceList[0].muted, c.after) << c.name;
    }
}

TEST(SystemActionsTest, VolumeStepsAreClampedToZeroAndOne) {
    struct Case {
        double before;
        float step;
        double after;
    };
    const float up = SystemActions::volumeStep;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case& c :
         {Case{0.97, up, 1.0}, Case{0.03, -up, 0.0}, Case{0.5, up, 0.5625}, Case{0.5, -up, 0.4375},
          Case{1.0, up, 1.0}, Case{0.0, -up, 0.0}, Case{nan, up, 0.0}}) {
        SimPlatform sim;
        sim.audioDevices().deviceList = {outputDevice(c.before)};
        sim.audioDevices().defaultOutput = 7;
        SystemActions::adjustVolume(c.step);
        EXPECT_EQ(sim.audioDevices().deviceList[0].volumes.at(0), c.after) << c.before << " + " << c.step;
    }
}

TEST(SystemActionsTest, RaisingTheVolumeUnmutesAndLoweringLeavesTheMute) {
    SimPlatform sim;
    sim.audioDevices().deviceList = {outputDevice(1.0, true)};
    sim.audioDevices().defaultOutput = 7;
    SystemActions::adjustVolume(-SystemActions::volumeStep);
    EXPECT_EQ(sim.audioDevices().deviceList[0].muted, std::optional<bool>(true));
    EXPECT_EQ(sim.audioDevices().deviceList[0].volumes.at(0), 0.9375);
    sim.audioDevices().deviceList[0].volumes[0] = 1.0;
    SystemActions::adjustVolume(SystemActions::volumeStep); // already at 1.0: still unmutes
    EXPECT_EQ(sim.audioDevices().deviceList[0].muted, std::optional<bool>(false));
    EXPECT_EQ(sim.audioDevices().deviceList[0].volumes.at(0), 1.0);
}

TEST(SystemActionsTest, ADeviceWithoutMainVolumeChangesEveryChannelTogether) {
    SimPlatform sim;
    auto device = outputDevice(std::nullopt);
    device.volumes = {{1, 0.5}, {2, 0.25}};
    sim.audioDevices().deviceList = {device};
    sim.audioDevices().defaultOutput = 7;

    SystemActions::adjustVolume(SystemActions::volumeStep);
    const auto& volumes = sim.audioDevices().deviceList[0].volumes;
    EXPECT_EQ(volumes.at(1), 0.5625);
    EXPECT_EQ(volumes.at(2), 0.3125); // the balance between the channels stays
    EXPECT_FALSE(volumes.count(0));

    SystemActions::adjustVolume(-SystemActions::volumeStep);
    SystemActions::adjustVolume(-SystemActions::volumeStep);
    EXPECT_EQ(volumes.at(1), 0.4375);
    EXPECT_EQ(volumes.at(2), 0.1875);
}

TEST(SystemActionsTest, VolumeWithoutADeviceOrAReadableVolumeChangesNothing) {
    {
        SimPlatform sim;
        sim.audioDevices().deviceList = {outputDevice(0.5, true)};
        bool finished = false;
        SystemActions::adjustVolume(SystemActions::volumeStep, [&] { finished = true; }); // no default output
        EXPECT_TRUE(finished);
        EXPECT_EQ(sim.audioDevices().deviceList[0].volumes.at(0), 0.5);
        EXPECT_EQ(sim.audioDevices().deviceList[0].muted, std::optional<bool>(true));
    }
    {
        SimPlatform sim;
        auto device = outputDevice(std::nullopt, true); // neither a main volume nor channels
        sim.audioDevices().deviceList = {device};
        sim.audioDevices().defaultOutput = 7;
        SystemActions::adjustVolume(SystemActions::volumeStep);
        EXPECT_TRUE(sim.audioDevices().deviceList[0].volumes.empty());
        EXPECT_EQ(sim.audioDevices().deviceList[0].muted, std::optional<bool>(true));
    }
}

TEST(SystemActionsTest, HiddenFilesReadThenWriteTheOppositeThenRestartFinder) {
    struct Case {
        int status;
        const char* output;
        const char* written;
    };
    // Only "1", "YES" and "true" count as shown; a key never written reads as nothing (a failed read).
    for (const Case& c :
         {Case{1, "", "true"}, Case{0, "1", "false"}, Case{0, "YES", "false"}, Case{0, "true", "false"},
          Case{0, "yes", "true"}, Case{0, "0", "true"}, Case{0, "  YES\n", "false"}, Case{-1, "", "true"}}) {
        SimPlatform sim;
        sim.processes().setHandler("/usr/bin/defaults", [&](const ProcessRequest& request) {
            ProcessResult result;
            result.started = c.status != -1;
            result.status = request.arguments.at(0) == "read" ? c.status : 0;
            result.standardOutput = request.arguments.at(0) == "read" ? c.output : "";
            return result;
        });
        bool finished = false;
        SystemActions::toggleHiddenFiles([&] { finished = true; });
        sim.runUntilIdle();
        EXPECT_TRUE(finished) << c.output;
        EXPECT_EQ(sim.processes().commandLines(),
                  (std::vector<std::string>{
                      "/usr/bin/defaults read com.apple.finder AppleShowAllFiles",
                      std::string("/usr/bin/defaults write com.apple.finder AppleShowAllFiles "
                                  "-bool ") +
                          c.written,
                      "/usr/bin/killall Finder"}))
            << "read \"" << c.output << "\"";
    }
}
