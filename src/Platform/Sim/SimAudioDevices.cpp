#include "Platform/Sim/SimAudioDevices.hpp"

namespace velto {

std::vector<AudioDevice> SimAudioDevices::devices() const {
    std::vector<AudioDevice> list;
    for (const auto& d : deviceList) {
        list.push_back(d.info);
    }
    return list;
}

const SimAudioDevices::Device* SimAudioDevices::find(AudioDeviceID id) const {
    for (const auto& d : deviceList) {
        if (d.info.id == id) {
            return &d;
        }
    }
    return nullptr;
}

SimAudioDevices::Device* SimAudioDevices::find(AudioDeviceID id) {
    for (auto& d : deviceList) {
        if (d.info.id == id) {
            return &d;
        }
    }
    return nullptr;
}

bool SimAudioDevices::setDefaultOutputDevice(AudioDeviceID device) {
    if (!find(device)) {
        return false;
    }
    defaultOutput = device;
    return true;
}

bool SimAudioDevices::setSystemOutputDevice(AudioDeviceID device) {
    if (!find(device)) {
        return false;
    }
    systemOutput = device;
    return true;
}

bool SimAudioDevices::hasMainVolume(AudioDeviceID device) const {
    auto* d = find(device);
    return d && d->hasMainVolume;
}

std::vector<std::uint32_t> SimAudioDevices::volumeChannels(AudioDeviceID device) const {
    std::vector<std::uint32_t> channels;
    if (auto* d = find(device)) {
        for (const auto& [channel, v] : d->volumes) {
            if (channel != 0) {
                channels.push_back(channel);
            }
        }
    }
    return channels;
}

std::optional<double> SimAudioDevices::volume(AudioDeviceID device, std::uint32_t channel) const {
    auto* d = find(device);
    if (!d || (channel == 0 && !d->hasMainVolume)) {
        return std::nullopt;
    }
    auto it = d->volumes.find(channel);
    if (it == d->volumes.end()) {
        return std::nullopt;
    }
    return it->second;
}

bool SimAudioDevices::setVolume(AudioDeviceID device, std::uint32_t channel, double scalar) {
    auto* d = find(device);
    if (!d || (channel == 0 && !d->hasMainVolume) || !d->volumes.count(channel)) {
        return false;
    }
    d->volumes[channel] = scalar;
    return true;
}

std::optional<bool> SimAudioDevices::isMuted(AudioDeviceID device) const {
    auto* d = find(device);
    return d ? d->muted : std::nullopt;
}

bool SimAudioDevices::setMuted(AudioDeviceID device, bool muted) {
    auto* d = find(device);
    if (!d || !d->muted) {
        return false;
    }
    d->muted = muted;
    return true;
}

} // namespace velto
