#include "Platform/Linux/PulseAudioDevices.hpp"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/operation.h>
#include <pulse/proplist.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>
#include <pulse/volume.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace velto {

// Touched only on libpulse's thread, or elsewhere with the loop locked.
struct PulseAudioDevices::Connection {
    explicit Connection(Executor& thread) : mainThread(thread) {}
    Executor& mainThread;
    WeakPtr<PulseAudioDevices> owner;
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr; // while connecting and connected
    bool ready = false;
    // The main thread's count of requests, as of the latest one sent.
    std::uint64_t writesSent = 0;
    // One refresh at a time: a notice that comes during one asks for another once it has ended.
    int refreshing = 0;
    bool refreshAgain = false;
    std::uint64_t refreshWrites = 0;
    std::vector<Sink> arriving;

    // What reaches the main thread, in the order the server answered.
    void lost() {
        mainThread.post([owner = owner] {
            if (auto* self = owner.get()) {
                self->lostServer();
            }
        });
    }
    void answerDefault(std::optional<std::string> defaultSink) {
        mainThread.post([owner = owner, writes = refreshWrites, defaultSink = std::move(defaultSink)] {
            if (auto* self = owner.get()) {
                self->takeDefault(writes, defaultSink);
            }
        });
    }
    void answerSinks() {
        mainThread.post([owner = owner, writes = refreshWrites, sinks = std::move(arriving)]() mutable {
            if (auto* self = owner.get()) {
                self->takeSinks(writes, std::move(sinks));
            }
        });
        arriving.clear();
    }
};

namespace {

using Connection = PulseAudioDevices::Connection;

class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
    ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

std::string property(const pa_proplist* properties, const char* key) {
    const char* value = properties ? pa_proplist_gets(properties, key) : nullptr;
    return value ? value : "";
}

PulseAudioDevices::Sink sinkFrom(const pa_sink_info& info) {
    PulseAudioDevices::Sink sink;
    sink.name = info.name ? info.name : "";
    sink.description = info.description && *info.description ? info.description : sink.name;
    sink.volumes.assign(info.volume.values,
                        info.volume.values + std::min<unsigned>(info.volume.channels, PA_CHANNELS_MAX));
    sink.muted = info.mute != 0;
    PulseAudioDevices::SinkAttachment attachment;
    attachment.bus = property(info.proplist, PA_PROP_DEVICE_BUS);
    attachment.api = property(info.proplist, PA_PROP_DEVICE_API);
    attachment.deviceClass = property(info.proplist, PA_PROP_DEVICE_CLASS);
    attachment.formFactor = property(info.proplist, PA_PROP_DEVICE_FORM_FACTOR);
    attachment.activePort = info.active_port && info.active_port->name ? info.active_port->name : "";
    attachment.network = (info.flags & PA_SINK_NETWORK) != 0;
    sink.transport = PulseAudioDevices::transport(attachment);
    return sink;
}

// Ours is given up; one that is still connected is disconnected first.
void dropContext(Connection& c) {
    pa_context_set_state_callback(c.context, nullptr, nullptr);
    pa_context_set_subscribe_callback(c.context, nullptr, nullptr);
    if (PA_CONTEXT_IS_GOOD(pa_context_get_state(c.context))) {
        pa_context_disconnect(c.context);
    }
    pa_context_unref(c.context);
    c.context = nullptr;
    c.ready = false;
    c.refreshing = 0;
    c.refreshAgain = false;
    c.arriving.clear();
}

void refresh(Connection& c);

void refreshEnded(Connection& c) {
    if (--c.refreshing == 0 && c.refreshAgain) {
        c.refreshAgain = false;
        refresh(c);
    }
}

void serverInfo(pa_context*, const pa_server_info* info, void* userdata) {
    auto& c = *static_cast<Connection*>(userdata);
    if (info) {
        std::optional<std::string> defaultSink;
        if (info->default_sink_name && *info->default_sink_name) {
            defaultSink = info->default_sink_name;
        }
        c.answerDefault(std::move(defaultSink));
    }
    refreshEnded(c);
}

void sinkInfo(pa_context*, const pa_sink_info* info, int eol, void* userdata) {
    auto& c = *static_cast<Connection*>(userdata);
    if (eol == 0 && info) {
        c.arriving.push_back(sinkFrom(*info));
        return;
    }
    if (eol > 0) {
        c.answerSinks();
    }
    c.arriving.clear();
    refreshEnded(c);
}

// Asks for the default and the whole sink list together: a handful of sinks, and an answer that is the
// server's state at one moment.
void refresh(Connection& c) {
    if (!c.ready) {
        return;
    }
    if (c.refreshing > 0) {
        c.refreshAgain = true;
        return;
    }
    c.refreshWrites = c.writesSent;
    c.arriving.clear();
    for (pa_operation* operation : {pa_context_get_server_info(c.context, serverInfo, &c),
                                    pa_context_get_sink_info_list(c.context, sinkInfo, &c)}) {
        if (operation) {
            ++c.refreshing;
            pa_operation_unref(operation);
        }
    }
}

void noticed(pa_context*, pa_subscription_event_type_t event, std::uint32_t, void* userdata) {
    const auto facility = event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    if (facility == PA_SUBSCRIPTION_EVENT_SINK || facility == PA_SUBSCRIPTION_EVENT_SERVER) {
        refresh(*static_cast<Connection*>(userdata));
    }
}

// Whatever became of a request, the server's state is read again after it, so that a refused one puts the
// cache back.
void requestEnded(pa_context*, int, void* userdata) {
    refresh(*static_cast<Connection*>(userdata));
}

void stateChanged(pa_context* context, void* userdata) {
    auto& c = *static_cast<Connection*>(userdata);
    if (context != c.context) {
        return;
    }
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        c.ready = true;
        pa_context_set_subscribe_callback(context, noticed, &c);
        if (pa_operation* operation = pa_context_subscribe(
                context,
                static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER),
                nullptr, nullptr)) {
            pa_operation_unref(operation);
        }
        refresh(c);
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        // The context keeps itself alive until its callback returns.
        dropContext(c);
        c.lost();
        break;
    default:
        break;
    }
}

void connectNow(pa_mainloop_api* api, void* userdata) {
    auto& c = *static_cast<Connection*>(userdata);
    if (c.context) {
        return;
    }
    c.context = pa_context_new(api, "Velto");
    if (!c.context) {
        c.lost();
        return;
    }
    pa_context_set_state_callback(c.context, stateChanged, &c);
    // Never start a server: the desktop runs its own, or there is none to use.
    pa_context* context = c.context;
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 && c.context == context) {
        dropContext(c);
        c.lost();
    }
}

std::uint32_t toServerVolume(double scalar) {
    if (!(scalar >= 0.0)) {
        scalar = 0.0;
    }
    return static_cast<std::uint32_t>(std::lround(std::min(scalar, 1.0) * PA_VOLUME_NORM));
}

double toScalar(std::uint32_t volume) {
    return std::min(1.0, static_cast<double>(volume) / PA_VOLUME_NORM);
}

bool contains(const std::string& text, const char* part) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return lower.find(part) != std::string::npos;
}

} // namespace

std::uint32_t PulseAudioDevices::transport(const SinkAttachment& attachment) {
    if (attachment.network) {
        return AudioTransport::network;
    }
    if (attachment.bus == "bluetooth" || attachment.api.rfind("bluez", 0) == 0) {
        return AudioTransport::bluetooth;
    }
    if (contains(attachment.activePort, "hdmi")) {
        return AudioTransport::hdmi;
    }
    if (contains(attachment.activePort, "displayport")) {
        return AudioTransport::displayPort;
    }
    if (attachment.bus == "usb") {
        return AudioTransport::usb;
    }
    if (attachment.bus == "firewire") {
        return AudioTransport::fireWire;
    }
    if (attachment.bus == "pci" || attachment.bus == "isa" || attachment.bus == "platform" ||
        attachment.formFactor == "internal") {
        return AudioTransport::builtIn;
    }
    if (attachment.deviceClass == "abstract") {
        return AudioTransport::virtualDevice;
    }
    return AudioTransport::unknown;
}

PulseAudioDevices::PulseAudioDevices(Executor& mainThread, Nanoseconds retryInterval)
    : mainThread_(mainThread), retryInterval_(retryInterval),
      connection_(std::make_unique<Connection>(mainThread)) {
    connection_->owner = weakFactory_.getWeakPtr();
}

std::unique_ptr<PulseAudioDevices> PulseAudioDevices::create(Executor& mainThread,
                                                             Nanoseconds retryInterval) {
    pa_threaded_mainloop* loop = pa_threaded_mainloop_new();
    if (!loop) {
        return nullptr;
    }
    std::unique_ptr<PulseAudioDevices> devices(new PulseAudioDevices(mainThread, retryInterval));
    devices->connection_->loop = loop;
    pa_threaded_mainloop_set_name(loop, "velto-audio");
    // Queued before the thread runs, so no lock is needed yet.
    pa_mainloop_api_once(pa_threaded_mainloop_get_api(loop), connectNow, devices->connection_.get());
    if (pa_threaded_mainloop_start(loop) < 0) {
        pa_threaded_mainloop_free(loop);
        devices->connection_->loop = nullptr;
        return nullptr;
    }
    return devices;
}

PulseAudioDevices::~PulseAudioDevices() {
    retry_.cancel();
    auto& c = *connection_;
    if (!c.loop) {
        return;
    }
    {
        LoopLock lock(c.loop);
        if (c.context) {
            dropContext(c);
        }
    }
    pa_threaded_mainloop_stop(c.loop);
    pa_threaded_mainloop_free(c.loop);
}

bool PulseAudioDevices::isAvailable() const {
    return haveSinks_ && haveDefault_;
}

std::vector<AudioDevice> PulseAudioDevices::devices() const {
    std::vector<AudioDevice> list;
    if (!isAvailable()) {
        return list;
    }
    for (const auto& cached : sinks_) {
        list.push_back({cached.id, cached.sink.name, cached.sink.description, cached.sink.transport, true});
    }
    return list;
}

std::optional<AudioDeviceID> PulseAudioDevices::defaultOutputDevice() const {
    if (!isAvailable() || !defaultSink_) {
        return std::nullopt;
    }
    for (const auto& cached : sinks_) {
        if (cached.sink.name == *defaultSink_) {
            return cached.id;
        }
    }
    return std::nullopt;
}

std::optional<AudioDeviceID> PulseAudioDevices::systemOutputDevice() const {
    return defaultOutputDevice();
}

bool PulseAudioDevices::setDefaultOutputDevice(AudioDeviceID device) {
    const auto* cached = find(device);
    if (!cached) {
        return false;
    }
    const std::string name = cached->sink.name;
    if (!send([&](pa_context* context, pa_context_success_cb_t ended, void* userdata) {
            return pa_context_set_default_sink(context, name.c_str(), ended, userdata);
        })) {
        return false;
    }
    defaultSink_ = name;
    return true;
}

bool PulseAudioDevices::setSystemOutputDevice(AudioDeviceID) {
    return false;
}

bool PulseAudioDevices::hasMainVolume(AudioDeviceID device) const {
    return find(device) != nullptr;
}

std::vector<std::uint32_t> PulseAudioDevices::volumeChannels(AudioDeviceID device) const {
    std::vector<std::uint32_t> channels;
    if (const auto* cached = find(device)) {
        for (std::uint32_t channel = 1; channel <= cached->sink.volumes.size(); ++channel) {
            channels.push_back(channel);
        }
    }
    return channels;
}

std::optional<double> PulseAudioDevices::volume(AudioDeviceID device, std::uint32_t channel) const {
    const auto* cached = find(device);
    if (!cached || cached->sink.volumes.empty() || channel > cached->sink.volumes.size()) {
        return std::nullopt;
    }
    const auto& volumes = cached->sink.volumes;
    return toScalar(channel == 0 ? *std::max_element(volumes.begin(), volumes.end()) : volumes[channel - 1]);
}

bool PulseAudioDevices::setVolume(AudioDeviceID device, std::uint32_t channel, double scalar) {
    auto* cached = find(device);
    if (!cached || cached->sink.volumes.empty() || channel > cached->sink.volumes.size()) {
        return false;
    }
    pa_cvolume volumes;
    pa_cvolume_init(&volumes);
    volumes.channels = static_cast<std::uint8_t>(cached->sink.volumes.size());
    std::copy(cached->sink.volumes.begin(), cached->sink.volumes.end(), volumes.values);
    const std::uint32_t target = toServerVolume(scalar);
    const std::uint32_t current = channel == 0 ? pa_cvolume_max(&volumes) : volumes.values[channel - 1];
    // Full volume on a sink amplified beyond it would turn it down.
    if (target == PA_VOLUME_NORM && current >= PA_VOLUME_NORM) {
        return true;
    }
    if (channel == 0) {
        pa_cvolume_scale(&volumes, target);
    } else {
        volumes.values[channel - 1] = target;
    }
    const std::string name = cached->sink.name;
    if (!send([&](pa_context* context, pa_context_success_cb_t ended, void* userdata) {
            return pa_context_set_sink_volume_by_name(context, name.c_str(), &volumes, ended, userdata);
        })) {
        return false;
    }
    cached->sink.volumes.assign(volumes.values, volumes.values + volumes.channels);
    return true;
}

std::optional<bool> PulseAudioDevices::isMuted(AudioDeviceID device) const {
    const auto* cached = find(device);
    if (!cached) {
        return std::nullopt;
    }
    return cached->sink.muted;
}

bool PulseAudioDevices::setMuted(AudioDeviceID device, bool muted) {
    auto* cached = find(device);
    if (!cached) {
        return false;
    }
    const std::string name = cached->sink.name;
    if (!send([&](pa_context* context, pa_context_success_cb_t ended, void* userdata) {
            return pa_context_set_sink_mute_by_name(context, name.c_str(), muted ? 1 : 0, ended, userdata);
        })) {
        return false;
    }
    cached->sink.muted = muted;
    return true;
}

template <class Send> bool PulseAudioDevices::send(Send&& request) {
    auto& c = *connection_;
    LoopLock lock(c.loop);
    if (!c.ready) {
        return false;
    }
    pa_operation* operation = request(c.context, requestEnded, &c);
    if (!operation) {
        return false;
    }
    pa_operation_unref(operation);
    c.writesSent = ++writes_;
    return true;
}

void PulseAudioDevices::takeSinks(std::uint64_t writesBefore, std::vector<Sink> sinks) {
    // Read before a request of ours reached the server: the read that follows the request replaces it.
    if (writesBefore != writes_) {
        return;
    }
    sinks_.clear();
    for (auto& sink : sinks) {
        const AudioDeviceID id = idFor(sink.name);
        sinks_.push_back({id, std::move(sink)});
    }
    haveSinks_ = true;
    ++answersTaken_;
}

void PulseAudioDevices::takeDefault(std::uint64_t writesBefore, std::optional<std::string> defaultSink) {
    if (writesBefore != writes_) {
        return;
    }
    defaultSink_ = std::move(defaultSink);
    haveDefault_ = true;
    ++answersTaken_;
}

void PulseAudioDevices::lostServer() {
    sinks_.clear();
    defaultSink_.reset();
    haveSinks_ = false;
    haveDefault_ = false;
    ++answersTaken_;
    retry_.cancel();
    retry_ = mainThread_.postDelayed(retryInterval_, [weak = weakFactory_.getWeakPtr()] {
        if (auto* self = weak.get()) {
            self->connectAgain();
        }
    });
}

void PulseAudioDevices::connectAgain() {
    auto& c = *connection_;
    LoopLock lock(c.loop);
    if (!c.context) {
        pa_mainloop_api_once(pa_threaded_mainloop_get_api(c.loop), connectNow, &c);
    }
}

const PulseAudioDevices::CachedSink* PulseAudioDevices::find(AudioDeviceID device) const {
    if (!isAvailable()) {
        return nullptr;
    }
    for (const auto& cached : sinks_) {
        if (cached.id == device) {
            return &cached;
        }
    }
    return nullptr;
}

PulseAudioDevices::CachedSink* PulseAudioDevices::find(AudioDeviceID device) {
    return const_cast<CachedSink*>(std::as_const(*this).find(device));
}

AudioDeviceID PulseAudioDevices::idFor(const std::string& sinkName) {
    auto [it, added] = ids_.try_emplace(sinkName, nextID_);
    if (added) {
        ++nextID_;
    }
    return it->second;
}

} // namespace velto
