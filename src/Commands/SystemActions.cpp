#include "Commands/SystemActions.hpp"

#include "Platform/Platform.hpp"
#include "Support/AppleScript.hpp"
#include "Support/Shell.hpp"

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace velto::SystemActions {

namespace {

constexpr const char* powerTool = "/usr/bin/pmset";
constexpr const char* wifiTool = "/usr/sbin/networksetup";
constexpr const char* preferencesTool = "/usr/bin/defaults";
constexpr const char* processKiller = "/usr/bin/killall";
constexpr const char* screenSaverApplication = "/System/Library/CoreServices/ScreenSaverEngine.app";
constexpr const char* finderDomain = "com.apple.finder";
constexpr const char* showAllFilesKey = "AppleShowAllFiles";

constexpr const char* logOutScript = "tell application \"System Events\" to log out";
constexpr const char* restartScript = "tell application \"System Events\" to restart";
constexpr const char* shutDownScript = "tell application \"System Events\" to shut down";
constexpr const char* darkModeScript =
    "tell application \"System Events\" to tell appearance preferences to set dark mode to not dark mode";
constexpr const char* emptyTrashScript = "tell application \"Finder\" to empty trash";
constexpr const char* ejectScript =
    "tell application \"Finder\" to eject (every disk whose ejectable is true)";
constexpr const char* flushDNSScript =
    "do shell script \"dscacheutil -flushcache; killall -HUP mDNSResponder\" with administrator privileges";

// The V key, as a virtual key code.
constexpr std::uint16_t vKeyCode = 9;

void finish(const Completion& completion) {
    if (completion) {
        completion();
    }
}

void runTool(const char* path, std::vector<std::string> arguments, Completion completion) {
    Shell::run(path, arguments, [completion = std::move(completion)](Shell::Result) { finish(completion); });
}

void runScript(const char* source, Completion completion) {
    AppleScript::run(
        source, [completion = std::move(completion)](std::optional<std::string>) { finish(completion); });
}

void postPaste() {
    auto& keys = platform().keyEvents();
    if (!keys.isAvailable()) {
        return;
    }
    if (keys.postKey(vKeyCode, true, ModifierFlag::command)) {
        keys.postKey(vKeyCode, false, ModifierFlag::command);
    }
}

// The default output device; none when it cannot be read or is no device.
std::optional<AudioDeviceID> defaultOutput() {
    auto& audio = platform().audioDevices();
    if (!audio.isAvailable()) {
        return std::nullopt;
    }
    auto device = audio.defaultOutputDevice();
    if (!device || *device == 0) {
        return std::nullopt;
    }
    return device;
}

float steppedVolume(double current, float step) {
    float next = static_cast<float>(current) + step;
    if (std::isnan(next) || next < 0.0f) {
        next = 0.0f;
    }
    if (next > 1.0f) {
        next = 1.0f;
    }
    return next;
}

} // namespace

void insert(const std::string& text, Completion completion) {
    auto& p = platform();
    // A failed write would paste whatever the pasteboard held before into the user's document.
    if (!p.pasteboard().setString(text)) {
        finish(completion);
        return;
    }
    p.executor().postDelayed(seconds(pasteDelaySeconds), [completion = std::move(completion)] {
        postPaste();
        finish(completion);
    });
}

void sleepDisplay(Completion completion) {
    runTool(powerTool, {"displaysleepnow"}, std::move(completion));
}

void sleepSystem(Completion completion) {
    runTool(powerTool, {"sleepnow"}, std::move(completion));
}

void lockScreen(Completion completion) {
    auto& services = platform().systemServices();
    if (services.hasLockScreen()) {
        services.lockScreen();
        finish(completion);
        return;
    }
    sleepDisplay(std::move(completion));
}

void startScreenSaver(Completion completion) {
    OpenConfiguration configuration;
    configuration.activates = true;
    platform().workspace().openApplication(
        screenSaverApplication, configuration,
        [completion = std::move(completion)](bool) { finish(completion); });
}

void logOut(Completion completion) {
    runScript(logOutScript, std::move(completion));
}

void restart(Completion completion) {
    runScript(restartScript, std::move(completion));
}

void shutDown(Completion completion) {
    runScript(shutDownScript, std::move(completion));
}

void toggleDarkMode(Completion completion) {
    runScript(darkModeScript, std::move(completion));
}

void toggleNightShift(Completion completion) {
    auto& services = platform().systemServices();
    if (services.hasNightShift()) {
        const auto enabled = services.isNightShiftEnabled();
        services.setNightShiftEnabled(!enabled.value_or(false));
    }
    finish(completion);
}

void toggleWiFi(Completion completion) {
    const auto interface = platform().wifi().defaultInterface();
    if (!interface || !interface->name) {
        finish(completion);
        return;
    }
    runTool(wifiTool, {"-setairportpower", *interface->name, interface->powerOn ? "off" : "on"},
            std::move(completion));
}

void toggleMute(Completion completion) {
    if (const auto device = defaultOutput()) {
        auto& audio = platform().audioDevices();
        if (const auto muted = audio.isMuted(*device)) {
            audio.setMuted(*device, !*muted);
        }
    }
    finish(completion);
}

void adjustVolume(float step, Completion completion) {
    const auto device = defaultOutput();
    if (!device) {
        finish(completion);
        return;
    }
    auto& audio = platform().audioDevices();
    // A device without a main volume is turned through its channels, all by the same step, so a stereo
    // output keeps its balance.
    const std::vector<std::uint32_t> elements =
        audio.hasMainVolume(*device) ? std::vector<std::uint32_t>{0} : audio.volumeChannels(*device);
    bool changed = false;
    for (const auto element : elements) {
        const auto current = audio.volume(*device, element);
        if (!current) {
            continue;
        }
        audio.setVolume(*device, element, steppedVolume(*current, step));
        changed = true;
    }
    // Raising the volume always unmutes; lowering leaves the mute as it was.
    if (changed && step > 0.0f && audio.isMuted(*device)) {
        audio.setMuted(*device, false);
    }
    finish(completion);
}

void emptyTrash(Completion completion) {
    runScript(emptyTrashScript, std::move(completion));
}

void ejectAllDisks(Completion completion) {
    runScript(ejectScript, std::move(completion));
}

void toggleHiddenFiles(Completion completion) {
    Shell::run(preferencesTool, {"read", finderDomain, showAllFilesKey},
               [completion = std::move(completion)](Shell::Result read) mutable {
                   // A key never written reads as nothing, which counts as hidden.
                   const bool shown = read.output == "1" || read.output == "YES" || read.output == "true";
                   Shell::run(preferencesTool,
                              {"write", finderDomain, showAllFilesKey, "-bool", shown ? "false" : "true"},
                              [completion = std::move(completion)](Shell::Result) mutable {
                                  restartFinder(std::move(completion));
                              });
               });
}

void restartFinder(Completion completion) {
    runTool(processKiller, {"Finder"}, std::move(completion));
}

void restartDock(Completion completion) {
    runTool(processKiller, {"Dock"}, std::move(completion));
}

void flushDNS(Completion completion) {
    runScript(flushDNSScript, std::move(completion));
}

} // namespace velto::SystemActions
