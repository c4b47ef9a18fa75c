#pragma once
// Simulated audio outputs with their volumes and mute states. Test thread only.

#include "Platform/AudioDevices.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace velto {

class SimAudioDevices final : public AudioDevices {
public:
    struct Device {
        AudioDevice info;
        bool hasMainVolume = true;
        std::map<std::uint32_t, double> volumes; // channel (0 = main) to scalar
        std::optional<bool> muted = false;
    };
    bool isAvailable() const override { return available; }
    std::vector<AudioDevice> devices() const override;
    std::optional<AudioDeviceID> defaultOutputDevice() const override { return defaultOutput; }
    std::optional<AudioDeviceID> systemOutputDevice() const override { return systemOutput; }
    bool setDefaultOutputDevice(AudioDeviceID device) override;
    bool setSystemOutputDevice(AudioDeviceID device) override;
    bool hasMainVolume(AudioDeviceID device) const override;
    std::vector<std::uint32_t> volumeChannels(AudioDeviceID device) const override;
    std::optional<double> volume(AudioDeviceID device, std::uint32_t channel) const override;
    bool setVolume(AudioDeviceID device, std::uint32_t channel, double scalar) override;
    std::optional<bool> isMuted(AudioDeviceID device) const override;
    bool setMuted(AudioDeviceID device, bool muted) override;

    bool available = true;
    std::vector<Device> deviceList;
    std::optional<AudioDeviceID> defaultOutput;
    std::optional<AudioDeviceID> systemOutput;

private:
    const Device* find(AudioDeviceID id) const;
    Device* find(AudioDeviceID id);
};

} // namespace velto
