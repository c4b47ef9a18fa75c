#include "Platform/Sim/SimServices.hpp"

#include "Base/Text.hpp"
#include "Platform/Sim/SimToolRuns.hpp"

namespace velto {

// --- SimClock -------------------------------------------------------------------------------------------

std::chrono::system_clock::time_point SimClock::now() const {
    auto steady = executor_.now();
    auto origin = anchored_ ? baseSteady_ : 0;
    return base_ +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(Nanoseconds(steady - origin));
}

void SimClock::setNow(std::chrono::system_clock::time_point now) {
    base_ = now;
    baseSteady_ = executor_.now();
    anchored_ = true;
}

// --- SimProcesses ---------------------------------------------------------------------------------------

ProcessResult SimProcesses::run(const ProcessRequest& request) {
    Handler handler;
    Processes* fallback;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        if (auto it = handlers_.find(request.executable); it != handlers_.end()) {
            handler = it->second;
        }
        fallback = fallback_;
    }
    if (handler) {
        return handler(request);
    }
    if (fallback) {
        return fallback->run(request);
    }
    ProcessResult result;
    result.launchError =
        "The file \xE2\x80\x9C" + request.executable + "\xE2\x80\x9D doesn\xE2\x80\x99t exist.";
    return result;
}

void SimProcesses::setHandler(const std::string& executable, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[executable] = std::move(handler);
}

void SimProcesses::setResult(const std::string& executable, int status, std::string standardOutput) {
    setHandler(executable, [status, standardOutput](const ProcessRequest&) {
        ProcessResult r;
        r.started = true;
        r.status = status;
        r.standardOutput = standardOutput;
        return r;
    });
}

void SimProcesses::setFallback(Processes* real) {
    std::lock_guard lock(mutex_);
    fallback_ = real;
}

std::vector<ProcessRequest> SimProcesses::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> SimProcesses::commandLines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    for (const auto& r : requests_) {
        std::string line = r.executable;
        for (const auto& a : r.arguments) {
            line += " " + a;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// --- SimAppleScript -------------------------------------------------------------------------------------

std::optional<std::string> SimAppleScript::run(const std::string& source) {
    std::function<std::optional<std::string>(const std::string&)> handler;
    {
        std::lock_guard lock(mutex_);
        sources_.push_back(source);
        if (!available_) {
            return std::nullopt;
        }
        if (auto it = results_.find(source); it != results_.end()) {
            return it->second;
        }
        handler = handler_;
    }
    if (handler) {
        return handler(source);
    }
    return std::string();
}

void SimAppleScript::setResult(const std::string& source, std::optional<std::string> result) {
    std::lock_guard lock(mutex_);
    results_[source] = std::move(result);
}

void SimAppleScript::setHandler(std::function<std::optional<std::string>(const std::string&)> handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

std::vector<std::string> SimAppleScript::sources() const {
    std::lock_guard lock(mutex_);
    return sources_;
}

// --- SimApplication -------------------------------------------------------------------------------------

std::optional<std::string> SimApplication::infoValue(const std::string& key) const {
    auto it = info.find(key);
    if (it == info.end()) {
        return std::nullopt;
    }
    return it->second;
}

// --- SimBundles -----------------------------------------------------------------------------------------

std::optional<PropertyDictionary> SimBundles::infoDictionary(const std::string& bundlePath) const {
    const Bundles* fallback;
    {
        std::lock_guard lock(mutex_);
        if (auto it = infos_.find(bundlePath); it != infos_.end()) {
            return it->second;
        }
        fallback = fallback_;
    }
    return fallback ? fallback->infoDictionary(bundlePath) : std::nullopt;
}

std::optional<PropertyDictionary> SimBundles::localizedInfoDictionary(const std::string& bundlePath) const {
    const Bundles* fallback;
    {
        std::lock_guard lock(mutex_);
        if (auto it = localizedInfos_.find(bundlePath); it != localizedInfos_.end()) {
            return it->second;
        }
        fallback = fallback_;
    }
    return fallback ? fallback->localizedInfoDictionary(bundlePath) : std::nullopt;
}

std::optional<PropertyValue> SimBundles::readPropertyList(const std::string& path) const {
    const Bundles* fallback;
    {
        std::lock_guard lock(mutex_);
        fallback = fallback_;
    }
    return fallback ? fallback->readPropertyList(path) : std::nullopt;
}

void SimBundles::setInfoDictionary(const std::string& bundlePath, PropertyDictionary info) {
    std::lock_guard lock(mutex_);
    infos_[bundlePath] = std::move(info);
}

void SimBundles::setLocalizedInfoDictionary(const std::string& bundlePath, PropertyDictionary strings) {
    std::lock_guard lock(mutex_);
    localizedInfos_[bundlePath] = std::move(strings);
}

void SimBundles::setFallback(const Bundles* real) {
    std::lock_guard lock(mutex_);
    fallback_ = real;
}

// --- SimDirectoryWatcher --------------------------------------------------------------------------------

class SimDirectoryWatcher::Watch final : public DirectoryWatch {
public:
    Watch(std::weak_ptr<std::vector<Entry>> entries, std::uint64_t id)
        : entries_(std::move(entries)), id_(id) {}
    ~Watch() override {
        if (auto entries = entries_.lock()) {
            std::erase_if(*entries, [this](const Entry& e) { return e.id == id_; });
        }
    }

private:
    std::weak_ptr<std::vector<Entry>> entries_;
    std::uint64_t id_;
};

std::unique_ptr<DirectoryWatch> SimDirectoryWatcher::watch(const std::string& path,
                                                           std::function<void()> onChange) {
    if (unwatchable_.count(path)) {
        return nullptr;
    }
    auto id = nextId_++;
    entries_->push_back({id, path, std::make_shared<std::function<void()>>(std::move(onChange))});
    return std::make_unique<Watch>(entries_, id);
}

std::size_t SimDirectoryWatcher::fire(const std::string& path) {
    std::vector<std::shared_ptr<std::function<void()>>> handlers;
    for (const auto& e : *entries_) {
        if (e.path == path) {
            handlers.push_back(e.onChange);
        }
    }
    for (auto& h : handlers) {
        (*h)();
    }
    return handlers.size();
}

std::vector<std::string> SimDirectoryWatcher::watchedPaths() const {
    std::vector<std::string> paths;
    for (const auto& e : *entries_) {
        paths.push_back(e.path);
    }
    return paths;
}

void SimDirectoryWatcher::setUnwatchable(const std::string& path, bool unwatchable) {
    if (unwatchable) {
        unwatchable_.insert(path);
    } else {
        unwatchable_.erase(path);
    }
}

// --- SimPasteboard --------------------------------------------------------------------------------------

bool SimPasteboard::setString(const std::string& text) {
    if (failsWrites) {
        return false;
    }
    text_ = text;
    written.push_back(text);
    ++changes_;
    return true;
}

void SimPasteboard::setText(std::optional<std::string> text) {
    text_ = std::move(text);
    ++changes_;
}

// --- SimKeyEvents ---------------------------------------------------------------------------------------

bool SimKeyEvents::postKey(std::uint16_t keyCode, bool keyDown, std::uint64_t flags) {
    if (!available) {
        return false;
    }
    posted.push_back({keyCode, keyDown, flags});
    return true;
}

// --- SimEventTap ----------------------------------------------------------------------------------------

class SimEventTap::Handle final : public EventTapHandle {
public:
    explicit Handle(std::shared_ptr<State> state) : state_(std::move(state)) {}
    ~Handle() override { state_->installed = false; }
    void setEnabled(bool enabled) override { state_->enabled = enabled; }
    bool isEnabled() const override { return state_->enabled; }

private:
    std::shared_ptr<State> state_;
};

std::unique_ptr<EventTapHandle> SimEventTap::create(std::function<TapDecision(const TapEvent&)> callback,
                                                    std::string* failureReason) {
    ++createCount;
    if (refusal) {
        if (failureReason) {
            *failureReason = *refusal;
        }
        return nullptr;
    }
    state_ = std::make_shared<State>();
    state_->callback = std::move(callback);
    return std::make_unique<Handle>(state_);
}

std::optional<TapDecision> SimEventTap::send(const TapEvent& event) {
    if (!state_ || !state_->installed || !state_->enabled) {
        return std::nullopt;
    }
    auto callback = state_->callback;
    return callback(event);
}

bool SimEventTap::isInstalled() const {
    return state_ && state_->installed;
}
bool SimEventTap::isEnabled() const {
    return isInstalled() && state_->enabled;
}

void SimEventTap::disableByTimeout() {
    if (!isInstalled()) {
        return;
    }
    state_->enabled = false;
    TapEvent notice;
    notice.type = TapEventType::tapDisabledByTimeout;
    auto callback = state_->callback;
    callback(notice);
}

// --- SimLocalEventMonitors ------------------------------------------------------------------------------

class SimLocalEventMonitors::Monitor final : public LocalEventMonitor {
public:
    Monitor(std::weak_ptr<std::map<std::uint64_t, std::function<bool(const LocalKeyEvent&)>>> monitors,
            std::uint64_t id)
        : monitors_(std::move(monitors)), id_(id) {}
    ~Monitor() override {
        if (auto monitors = monitors_.lock()) {
            monitors->erase(id_);
        }
    }

private:
    std::weak_ptr<std::map<std::uint64_t, std::function<bool(const LocalKeyEvent&)>>> monitors_;
    std::uint64_t id_;
};

std::unique_ptr<LocalEventMonitor>
SimLocalEventMonitors::addKeyDownMonitor(std::function<bool(const LocalKeyEvent&)> handler) {
    if (refuses) {
        return nullptr;
    }
    auto id = nextId_++;
    (*monitors_)[id] = std::move(handler);
    return std::make_unique<Monitor>(monitors_, id);
}

bool SimLocalEventMonitors::dispatch(const LocalKeyEvent& event) {
    auto snapshot = *monitors_;
    for (auto& [id, handler] : snapshot) {
        if (handler(event)) {
            return true;
        }
    }
    return false;
}

// --- SimKeyboardLayout ----------------------------------------------------------------------------------

std::optional<std::string> SimKeyboardLayout::characters(std::uint16_t keyCode) const {
    if (!keys.empty()) {
        auto it = keys.find(keyCode);
        if (it == keys.end()) {
            return std::nullopt;
        }
        return it->second;
    }
    // The US layout's virtual key codes for letters, digits and a few others.
    static const std::map<std::uint16_t, std::string> us = {
        {0, "a"},   {1, "s"},  {2, "d"},  {3, "f"},  {4, "h"},  {5, "g"},  {6, "z"},  {7, "x"},
        {8, "c"},   {9, "v"},  {11, "b"}, {12, "q"}, {13, "w"}, {14, "e"}, {15, "r"}, {16, "y"},
        {17, "t"},  {18, "1"}, {19, "2"}, {20, "3"}, {21, "4"}, {22, "6"}, {23, "5"}, {24, "="},
        {25, "9"},  {26, "7"}, {27, "-"}, {28, "8"}, {29, "0"}, {30, "]"}, {31, "o"}, {32, "u"},
        {33, "["},  {34, "i"}, {35, "p"}, {37, "l"}, {38, "j"}, {39, "'"}, {40, "k"}, {41, ";"},
        {42, "\\"}, {43, ","}, {44, "/"}, {45, "n"}, {46, "m"}, {47, "."}, {50, "`"},
    };
    auto it = us.find(keyCode);
    if (it == us.end()) {
        return std::nullopt;
    }
    return it->second;
}

// --- SimAlerts ------------------------------------------------------------------------------------------

void SimAlerts::runModal(const AlertRequest& request, std::function<void(int)> answerFn) {
    shown.push_back(request);
    if (automaticAnswer) {
        answerFn(*automaticAnswer);
        return;
    }
    pending_.push_back(std::move(answerFn));
}

bool SimAlerts::answer(int buttonIndex) {
    if (pending_.empty()) {
        return false;
    }
    auto fn = std::move(pending_.front());
    pending_.pop_front();
    fn(buttonIndex);
    return true;
}

// --- SimUserNotifications -------------------------------------------------------------------------------

void SimUserNotifications::authorizationStatus(std::function<void(NotificationAuthorization)> completion) {
    completion(status);
}

void SimUserNotifications::requestAuthorization(
    std::function<void(bool, std::optional<std::string>)> completion) {
    ++authorizationRequests;
    if (!requestError) {
        status = grantsRequest ? NotificationAuthorization::authorized : NotificationAuthorization::denied;
    }
    completion(grantsRequest && !requestError, requestError);
}

void SimUserNotifications::post(const UserNotification& notification,
                                std::function<void(std::optional<std::string>)> completion) {
    if (!postError) {
        posted.push_back(notification);
    }
    if (completion) {
        completion(postError);
    }
}

// --- SimLoginItems --------------------------------------------------------------------------------------

std::optional<std::string> SimLoginItems::registerItem() {
    ++registrations;
    if (failure) {
        return failure;
    }
    statusValue = LoginItemStatus::enabled;
    return std::nullopt;
}

std::optional<std::string> SimLoginItems::unregisterItem() {
    ++unregistrations;
    if (failure) {
        return failure;
    }
    statusValue = LoginItemStatus::notRegistered;
    return std::nullopt;
}

// --- SimAudioDevices ------------------------------------------------------------------------------------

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

// --- SimWiFi -------------------------------------------------------------------------------------------

void SimWiFi::setPowered(bool on, ServiceCompletion completion) {
    if (!interface || !interface->name) {
        SimToolRuns::answerLater(ServiceOutcome::unavailable, std::move(completion));
        return;
    }
    SimToolRuns::runTool("/usr/sbin/networksetup", {"-setairportpower", *interface->name, on ? "on" : "off"},
                         std::move(completion));
}

// --- SimSystemServices ----------------------------------------------------------------------------------

bool SimSystemServices::setNightShiftEnabled(bool enabled) {
    if (!nightShiftAvailable) {
        return false;
    }
    nightShift = enabled;
    return true;
}

bool SimSystemServices::lockScreen() {
    if (!lockScreenAvailable) {
        return false;
    }
    ++screenLocks;
    return true;
}

bool SimSystemServices::setBluetoothPower(bool on) {
    if (!bluetoothAvailable) {
        return false;
    }
    bluetooth = on;
    return true;
}

// --- SimHttp --------------------------------------------------------------------------------------------

void SimHttp::get(const std::string& url, std::function<void(HttpResponse)> completion) {
    requested.push_back(url);
    pending_.push_back(std::move(completion));
}

bool SimHttp::respond(HttpResponse response) {
    if (pending_.empty()) {
        return false;
    }
    auto fn = std::move(pending_.front());
    pending_.pop_front();
    fn(std::move(response));
    return true;
}

// --- SimLocale / SimScreens -----------------------------------------------------------------------------

UserLocale SimLocale::current() const {
    std::lock_guard lock(mutex_);
    return locale_;
}

void SimLocale::set(UserLocale locale) {
    std::lock_guard lock(mutex_);
    locale_ = std::move(locale);
}

SimScreens::SimScreens() {
    Screen main;
    main.identifier = 1;
    main.name = "Built-in Display";
    main.frame = Rect{{0, 0}, {1920, 1080}};
    main.visibleFrame = Rect{{0, 0}, {1920, 1055}};
    screenList.push_back(main);
}

std::optional<Screen> SimScreens::mainScreen() const {
    if (screenList.empty()) {
        return std::nullopt;
    }
    return screenList.front();
}

// --- SimLogging / SimGlyphRendering ---------------------------------------------------------------------

void SimLogging::log(const std::string& subsystem, const std::string& category, LogLevel level,
                     const std::string& message) {
    std::lock_guard lock(mutex_);
    entries_.push_back({subsystem, category, level, message});
}

std::vector<SimLogging::Entry> SimLogging::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> SimLogging::messages(const std::string& category) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> list;
    for (const auto& e : entries_) {
        if (e.category == category) {
            list.push_back(e.message);
        }
    }
    return list;
}

bool SimGlyphRendering::rendersAsSingleGlyph(const std::string& text) const {
    return !multiGlyphTexts.count(text);
}

} // namespace velto
