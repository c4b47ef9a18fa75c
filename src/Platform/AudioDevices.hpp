#pragma once
// Audio devices: outputs, the default and system outputs, volume and mute. Main thread only. Every setter
// answers false and changes nothing when the device or property is missing.
//
// Every read answers at once from a cache, never waiting on the sound server: a backend on a server keeps
// that cache current from the server's change notices, so listing outputs never blocks a keystroke. The
// setters send their request and answer whether it could be sent; the change shows in later reads once the
// server has made it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velto {

using AudioDeviceID = std::uint32_t;

struct AudioDevice {
    AudioDeviceID id = 0;
    std::string uid;
    std::string name;
    std::uint32_t transportType = 0; // the platform's transport code (built-in, USB, Bluetooth...)
    bool hasOutput = false;          // at least one output stream
    bool operator==(const AudioDevice&) const = default;
};

class AudioDevices {
public:
    virtual ~AudioDevices() = default;
    virtual bool isAvailable() const = 0;
    virtual std::vector<AudioDevice> devices() const = 0;
    virtual std::optional<AudioDeviceID> defaultOutputDevice() const = 0;
    virtual std::optional<AudioDeviceID> systemOutputDevice() const = 0;
    virtual bool setDefaultOutputDevice(AudioDeviceID device) = 0;
    virtual bool setSystemOutputDevice(AudioDeviceID device) = 0;

    // Volume as a scalar 0...1. The main element when the device has one; otherwise each channel (1...n).
    virtual bool hasMainVolume(AudioDeviceID device) const = 0;
    virtual std::vector<std::uint32_t> volumeChannels(AudioDeviceID device) const = 0;
    // channel 0 is the main element.
    virtual std::optional<double> volume(AudioDeviceID device, std::uint32_t channel) const = 0;
    virtual bool setVolume(AudioDeviceID device, std::uint32_t channel, double scalar) = 0;
    virtual std::optional<bool> isMuted(AudioDeviceID device) const = 0;
    virtual bool setMuted(AudioDeviceID device, bool muted) = 0;
};

} // namespace velto
