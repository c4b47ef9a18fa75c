#pragma once
// Audio outputs through the sound server's native protocol (libpulse; PipeWire's pulse server speaks it
// too): the outputs are the server's sinks, named by their descriptions and identified by their sink names,
// the default output is the server's default sink, volume and mute are the sink's own. Alerts and event
// sounds play on the default sink, so the system output is the default one and cannot be set apart.
//
// The server is spoken to on a thread of libpulse's own; every read answers from a cache on the main thread
// that the server's sink and server change notices keep current, so nothing here waits on the server. A
// setter sends its request and changes the cache at once, so that a second step before the server answers
// builds on the first; the server's next answer then replaces the cache. Without a server every read is
// empty and every setter refuses; the connection is tried again now and then, and again after the server
// goes away.
//
// Main thread only; owned by the platform.

#include "Base/Executor.hpp"
#include "Base/WeakPtr.hpp"
#include "Platform/AudioDevices.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velto {

class PulseAudioDevices final : public AudioDevices {
public:
    // What the server says of one sink, as far as the cache keeps it.
    struct Sink {
        std::string name;        // the server's sink name: persistent, the device's unique identifier
        std::string description; // the name for display
        std::uint32_t transport = AudioTransport::unknown;
        std::vector<std::uint32_t> volumes; // per channel, in the server's units (65536 is full volume)
        bool muted = false;
    };

    // What the server's properties of a sink say about how it is attached.
    struct SinkAttachment {
        std::string bus;         // "device.bus": "pci", "usb", "bluetooth"...
        std::string api;         // "device.api": "alsa", "bluez5"...
        std::string deviceClass; // "device.class": "sound", "abstract" for a null sink...
        std::string formFactor;  // "device.form_factor": "internal", "headphone", "tv"...
        std::string activePort;  // the active port's name: "analog-output-speaker", "hdmi-output-0"...
        bool network = false;    // a sink that sends its sound to another machine
    };
    static std::uint32_t transport(const SinkAttachment& attachment);

    // Starts the connection to the server that libpulse finds (PULSE_SERVER, the user's runtime folder...);
    // answers at once, connected or not. None only when libpulse cannot run its thread.
    static std::unique_ptr<PulseAudioDevices> create(Executor& mainThread,
                                                     Nanoseconds retryInterval = seconds(3));
    ~PulseAudioDevices() override;
    PulseAudioDevices(const PulseAudioDevices&) = delete;
    PulseAudioDevices& operator=(const PulseAudioDevices&) = delete;

    // True once the server has answered with its sinks and its default, until it goes away.
    bool isAvailable() const override;
    std::vector<AudioDevice> devices() const override;
    std::optional<AudioDeviceID> defaultOutputDevice() const override;
    std::optional<AudioDeviceID> systemOutputDevice() const override;
    bool setDefaultOutputDevice(AudioDeviceID device) override;
    // There is no output for alerts apart from the default: refused.
    bool setSystemOutputDevice(AudioDeviceID device) override;

    // The main volume is the loudest channel's; setting it scales every channel alike, so the balance keeps.
    // The scale ends at full volume: a sink amplified beyond it reads as full, and setting full leaves it.
    bool hasMainVolume(AudioDeviceID device) const override;
    std::vector<std::uint32_t> volumeChannels(AudioDeviceID device) const override;
    std::optional<double> volume(AudioDeviceID device, std::uint32_t channel) const override;
    bool setVolume(AudioDeviceID device, std::uint32_t channel, double scalar) override;
    std::optional<bool> isMuted(AudioDeviceID device) const override;
    bool setMuted(AudioDeviceID device, bool muted) override;

    // Counts the server's answers taken into the cache (tests wait for the next one).
    std::uint64_t answersTaken() const { return answersTaken_; }

    struct Connection; // the server's side, on libpulse's thread

private:
    PulseAudioDevices(Executor& mainThread, Nanoseconds retryInterval);
    friend struct Connection;

    struct CachedSink {
        AudioDeviceID id = 0;
        Sink sink;
    };

    // From the server's thread, in the order it answered.
    void takeSinks(std::uint64_t writesBefore, std::vector<Sink> sinks);
    void takeDefault(std::uint64_t writesBefore, std::optional<std::string> defaultSink);
    void lostServer();
    void connectAgain();

    const CachedSink* find(AudioDeviceID device) const;
    CachedSink* find(AudioDeviceID device);
    AudioDeviceID idFor(const std::string& sinkName);
    // Sends one request while the server is there; false when it is not, or the request cannot be made.
    template <class Send> bool send(Send&& request);

    Executor& mainThread_;
    Nanoseconds retryInterval_;
    std::unique_ptr<Connection> connection_;
    TaskHandle retry_;

    std::vector<CachedSink> sinks_;
    std::optional<std::string> defaultSink_;
    bool haveSinks_ = false;
    bool haveDefault_ = false;
    // Requests sent so far; an answer the server gave before the latest of them is out of date.
    std::uint64_t writes_ = 0;
    std::uint64_t answersTaken_ = 0;
    // Kept for the life of the service, so an item built before the server restarted still finds its sink.
    std::map<std::string, AudioDeviceID> ids_;
    AudioDeviceID nextID_ = 1;

    WeakPtrFactory<PulseAudioDevices> weakFactory_{this};
};

} // namespace velto
