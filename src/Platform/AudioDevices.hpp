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

// How a device is attached, as four-character codes; 0 when it is not known.
namespace AudioTransport {
constexpr std::uint32_t code(const char (&c)[5]) {
    return std::uint32_t(std::uint8_t(c[0])) << 24 | std::uint32_t(std::uint8_t(c[1])) << 16 |
           std::uint32_t(std::uint8_t(c[2])) << 8 | std::uint32_t(std::uint8_t(c[3]));
}
inline constexpr std::uint32_t unknown = 0;
inline constexpr std::uint32_t builtIn = code("bltn");
inline constexpr std::uint32_t usb = code("usb ");
inline constexpr std::uint32_t bluetooth = code("blue");
inline constexpr std::uint32_t hdmi = code("hdmi");
inline constexpr std::uint32_t displayPort = code("dprt");
inline constexpr std::uint32_t fireWire = code("1394");
inline constexpr std::uint32_t network = code("ntwk");
inline constexpr std::uint32_t virtualDevice = code("virt");
} // namespace AudioTransport

struct AudioDevice {
    AudioDeviceID id = 0;
    std::string uid;
    std::string name;
    std::uint32_t transportType = AudioTransport::unknown;
    bool hasOutput = false; // at least one output stream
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
