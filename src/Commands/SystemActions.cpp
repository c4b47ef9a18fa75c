#include "Commands/SystemActions.hpp"

#include "Platform/Platform.hpp"

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace velto::SystemActions {

namespace {

// The V key, as a virtual key code.
constexpr std::uint16_t vKeyCode = 9;

void finish(const Completion& completion) {
    if (completion) {
        completion();
    }
}

// The outcome of a service request is not looked at: a request that fails leaves things as they were, and
// the actions never report.
ServiceCompletion finishing(Completion completion) {
    return [completion = std::move(completion)](ServiceOutcome) { finish(completion); };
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
    platform().sessionControl().sleepDisplay(finishing(std::move(completion)));
}

void sleepSystem(Completion completion) {
    platform().sessionControl().sleepSystem(finishing(std::move(completion)));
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
    platform().sessionControl().startScreenSaver(finishing(std::move(completion)));
}

void logOut(Completion completion) {
    platform().sessionControl().logOut(finishing(std::move(completion)));
}

void restart(Completion completion) {
    platform().sessionControl().restart(finishing(std::move(completion)));
}

void shutDown(Completion completion) {
    platform().sessionControl().shutDown(finishing(std::move(completion)));
}

void toggleDarkMode(Completion completion) {
    platform().appearance().toggleDarkMode(finishing(std::move(completion)));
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
    platform().wifi().setPowered(!interface->powerOn, finishing(std::move(completion)));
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
    platform().housekeeping().emptyTrash(finishing(std::move(completion)));
}

void ejectAllDisks(Completion completion) {
    platform().housekeeping().ejectAllDisks(finishing(std::move(completion)));
}

void toggleHiddenFiles(Completion completion) {
    platform().appearance().toggleHiddenFiles(finishing(std::move(completion)));
}

void restartFinder(Completion completion) {
    platform().housekeeping().restartFileManager(finishing(std::move(completion)));
}

void restartDock(Completion completion) {
    platform().housekeeping().restartDock(finishing(std::move(completion)));
}

void flushDNS(Completion completion) {
    platform().housekeeping().flushDNS(finishing(std::move(completion)));
}

} // namespace velto::SystemActions
