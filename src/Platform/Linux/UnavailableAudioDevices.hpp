#pragma once
// The stand-in audio service: no devices, every change refused. Main thread; owned by the platform.

#include "Platform/AudioDevices.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace velto {

class UnavailableAudioDevices final : public AudioDevices {
public:
    bool isAvailable() const override { return false; }
    std::vector<AudioDevice> devices() const override { return {}; }
    std::optional<AudioDeviceID> defaultOutputDevice() const override { return std::nullopt; }
    std::optional<AudioDeviceID> systemOutputDevice() const override { return std::nullopt; }
    bool setDefaultOutputDevice(AudioDeviceID) override { return false; }
    bool setSystemOutputDevice(AudioDeviceID) override { return false; }
    bool hasMainVolume(AudioDeviceID) const override { return false; }
    std::vector<std::uint32_t> volumeChannels(AudioDeviceID) const override { return {}; }
    std::optional<double> volume(AudioDeviceID, std::uint32_t) const override { return std::nullopt; }
    bool setVolume(AudioDeviceID, std::uint32_t, double) override { return false; }
    std::optional<bool> isMuted(AudioDeviceID) const override { return std::nullopt; }
    bool setMuted(AudioDeviceID, bool) override { return false; }
};

} // namespace velto
