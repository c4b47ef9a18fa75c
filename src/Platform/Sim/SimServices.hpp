#pragma once
// The smaller simulated services: each scriptable by the test and recording what the program did with it.
// Test thread only unless a member says otherwise.

#include "Platform/Platform.hpp"
#include "Platform/Sim/SimExecutor.hpp"

#include <deque>
#include <map>
#include <mutex>
#include <set>

namespace velto {

// Wall time that moves with the simulated executor.
class SimClock final : public Clock {
public:
    explicit SimClock(const SimExecutor& executor) : executor_(executor) {}
    std::chrono::system_clock::time_point now() const override;
    // Sets the wall time now (the executor's time is kept; later advances move both).
    void setNow(std::chrono::system_clock::time_point now);

private:
    const SimExecutor& executor_;
    std::chrono::system_clock::time_point base_ =
        std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
    std::int64_t baseSteady_ = 0;
    bool anchored_ = false;
};

// Tools answered by handlers the test installs per executable; unknown executables fail to start, as a
// missing file does. A real launcher may be put behind it. Thread-safe.
class SimProcesses final : public Processes {
public:
    using Handler = std::function<ProcessResult(const ProcessRequest&)>;
    ProcessResult run(const ProcessRequest& request) override;
    int currentProcessIdentifier() const override { return 4242; }

    void setHandler(const std::string& executable, Handler handler);
    // Answers with this exit status and output.
    void setResult(const std::string& executable, int status, std::string standardOutput);
    // Runs everything not handled on this launcher (the real one in tests of real children).
    void setFallback(Processes* real);
    std::vector<ProcessRequest> requests() const;
    // The command lines run, as "path arg1 arg2".
    std::vector<std::string> commandLines() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, Handler> handlers_;
    Processes* fallback_ = nullptr;
    std::vector<ProcessRequest> requests_;
};

class SimAppleScript final : public AppleScriptService {
public:
    bool isAvailable() const override { return available_; }
    std::optional<std::string> run(const std::string& source) override;

    void setAvailable(bool available) { available_ = available; }
    void setResult(const std::string& source, std::optional<std::string> result);
    void setHandler(std::function<std::optional<std::string>(const std::string&)> handler);
    std::vector<std::string> sources() const;

private:
    mutable std::mutex mutex_;
    bool available_ = true;
    std::map<std::string, std::optional<std::string>> results_;
    std::function<std::optional<std::string>(const std::string&)> handler_;
    std::vector<std::string> sources_;
};

class SimApplication final : public Application {
public:
    std::optional<std::string> bundleIdentifier() const override { return bundleIdentifier_; }
    std::optional<std::string> bundlePath() const override { return bundlePath_; }
    std::optional<std::string> infoValue(const std::string& key) const override;
    void setAccessoryActivationPolicy() override { isAccessory = true; }
    void activate() override { ++activations; }
    void terminate() override { ++terminations; }

    std::optional<std::string> bundleIdentifier_ = std::string("app.velto.Velto");
    std::optional<std::string> bundlePath_ = std::string("/Applications/Velto.app");
    std::map<std::string, std::string> info;
    bool isAccessory = false;
    int activations = 0;
    int terminations = 0;
};

// Bundles answered from dictionaries the test registers per path; a real reader may be put behind it.
class SimBundles final : public Bundles {
public:
    std::optional<PropertyDictionary> infoDictionary(const std::string& bundlePath) const override;
    std::optional<PropertyDictionary> localizedInfoDictionary(const std::string& bundlePath) const override;
    std::optional<PropertyValue> readPropertyList(const std::string& path) const override;
    std::vector<std::string> platformApplicationPaths() const override { return platformPaths; }

    // Scripted answers; a path without one goes to the fallback reader, when there is one.
    void setInfoDictionary(const std::string& bundlePath, PropertyDictionary info);
    void setLocalizedInfoDictionary(const std::string& bundlePath, PropertyDictionary strings);
    void setFallback(const Bundles* real);
    std::vector<std::string> platformPaths;

private:
    mutable std::mutex mutex_;
    std::map<std::string, PropertyDictionary> infos_;
    std::map<std::string, PropertyDictionary> localizedInfos_;
    const Bundles* fallback_ = nullptr;
};

class SimDirectoryWatcher final : public DirectoryWatcher {
public:
    std::unique_ptr<DirectoryWatch> watch(const std::string& path, std::function<void()> onChange) override;

    // Delivers a change to every watch of this folder; answers how many heard it.
    std::size_t fire(const std::string& path);
    std::vector<std::string> watchedPaths() const;
    void setUnwatchable(const std::string& path, bool unwatchable);

private:
    struct Entry {
        std::uint64_t id;
        std::string path;
        std::shared_ptr<std::function<void()>> onChange;
    };
    class Watch;
    std::shared_ptr<std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
    std::set<std::string> unwatchable_;
    std::uint64_t nextId_ = 1;
};

class SimWindowList final : public WindowList {
public:
    std::optional<std::vector<WindowInfo>> onScreenWindows(bool) const override { return windows; }
    std::optional<std::vector<WindowInfo>> windows = std::vector<WindowInfo>{};
};

class SimPasteboard final : public Pasteboard {
public:
    std::optional<std::string> string() const override { return text_; }
    bool setString(const std::string& text) override;
    std::int64_t changeCount() const override { return changes_; }
    void setText(std::optional<std::string> text);
    // Texts written successfully, in order.
    std::vector<std::string> written;
    // Makes every write fail and change nothing, as a clipboard another client will not give up does.
    bool failsWrites = false;

private:
    std::optional<std::string> text_;
    std::int64_t changes_ = 0;
};

class SimKeyEvents final : public KeyEvents {
public:
    struct Posted {
        std::uint16_t keyCode;
        bool keyDown;
        std::uint64_t flags;
        bool operator==(const Posted&) const = default;
    };
    bool isAvailable() const override { return available; }
    bool postKey(std::uint16_t keyCode, bool keyDown, std::uint64_t flags) override;
    bool available = true;
    std::vector<Posted> posted;
};

class SimEventTap final : public EventTap {
public:
    std::unique_ptr<EventTapHandle> create(std::function<TapDecision(const TapEvent&)> callback,
                                           std::string* failureReason) override;
    std::uint64_t currentModifierFlags() const override { return modifierFlags; }

    // Sends an event through the installed tap; none when no tap is installed or it is disabled.
    std::optional<TapDecision> send(const TapEvent& event);
    bool isInstalled() const;
    bool isEnabled() const;
    // Disables the tap as the system does, and tells the callback.
    void disableByTimeout();

    std::optional<std::string> refusal; // when set, create fails with this reason
    std::uint64_t modifierFlags = 0;
    int createCount = 0;

private:
    struct State {
        std::function<TapDecision(const TapEvent&)> callback;
        bool enabled = true;
        bool installed = true;
    };
    class Handle;
    std::shared_ptr<State> state_;
};

class SimLocalEventMonitors final : public LocalEventMonitors {
public:
    std::unique_ptr<LocalEventMonitor>
    addKeyDownMonitor(std::function<bool(const LocalKeyEvent&)> handler) override;
    // Delivers a key-down to the monitors; answers whether one swallowed it.
    bool dispatch(const LocalKeyEvent& event);
    std::size_t monitorCount() const { return monitors_->size(); }
    bool refuses = false;

private:
    class Monitor;
    std::shared_ptr<std::map<std::uint64_t, std::function<bool(const LocalKeyEvent&)>>> monitors_ =
        std::make_shared<std::map<std::uint64_t, std::function<bool(const LocalKeyEvent&)>>>();
    std::uint64_t nextId_ = 1;
};

class SimInputMonitoring final : public InputMonitoring {
public:
    InputMonitoringAccess access() const override { return accessValue; }
    void requestAccess() override { ++requests; }
    bool setCapsLockState(bool on) override {
        capsLockStates.push_back(on);
        return true;
    }
    InputMonitoringAccess accessValue = InputMonitoringAccess::granted;
    int requests = 0;
    std::vector<bool> capsLockStates;
};

class SimKeyboardLayout final : public KeyboardLayout {
public:
    std::optional<std::string> characters(std::uint16_t keyCode) const override;
    bool isCapsLockOn() const override { return capsLockOn; }
    std::map<std::uint16_t, std::string> keys; // empty: a US layout's letters and digits
    bool capsLockOn = false;
};

// Alerts wait for the test's answer, unless an automatic answer is set.
class SimAlerts final : public Alerts {
public:
    void runModal(const AlertRequest& request, std::function<void(int)> answer) override;
    // Answers the oldest open alert; false when none is open.
    bool answer(int buttonIndex);
    std::optional<int> automaticAnswer;
    std::vector<AlertRequest> shown;
    std::size_t openCount() const { return pending_.size(); }

private:
    std::deque<std::function<void(int)>> pending_;
};

class SimUserNotifications final : public UserNotifications {
public:
    void authorizationStatus(std::function<void(NotificationAuthorization)> completion) override;
    void requestAuthorization(std::function<void(bool, std::optional<std::string>)> completion) override;
    void post(const UserNotification& notification,
              std::function<void(std::optional<std::string>)> completion) override;

    NotificationAuthorization status = NotificationAuthorization::authorized;
    bool grantsRequest = true;
    std::optional<std::string> requestError;
    std::optional<std::string> postError;
    int authorizationRequests = 0;
    std::vector<UserNotification> posted;
};

class SimLoginItems final : public LoginItems {
public:
    LoginItemStatus status() const override { return statusValue; }
    std::optional<std::string> registerItem() override;
    std::optional<std::string> unregisterItem() override;
    LoginItemStatus statusValue = LoginItemStatus::notRegistered;
    std::optional<std::string> failure; // when set, register and unregister fail with it
    int registrations = 0;
    int unregistrations = 0;
};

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

class SimWiFi final : public WiFi {
public:
    std::optional<WiFiInterface> defaultInterface() const override { return interface; }
    // Runs the original system's network tool with the interface's name (SimToolRuns); none without one.
    void setPowered(bool on, ServiceCompletion completion) override;
    // None: a machine without Wi-Fi.
    std::optional<WiFiInterface> interface = WiFiInterface{"en0", true};
};

class SimSystemServices final : public SystemServices {
public:
    bool hasNightShift() const override { return nightShiftAvailable; }
    std::optional<bool> isNightShiftEnabled() const override { return nightShift; }
    bool setNightShiftEnabled(bool enabled) override;
    bool hasLockScreen() const override { return lockScreenAvailable; }
    bool lockScreen() override;
    bool hasBluetoothPower() const override { return bluetoothAvailable; }
    std::optional<bool> isBluetoothPoweredOn() const override { return bluetooth; }
    bool setBluetoothPower(bool on) override;
    bool isSecureEventInputEnabled() const override { return secureInput; }

    bool nightShiftAvailable = true;
    std::optional<bool> nightShift = false;
    bool lockScreenAvailable = true;
    int screenLocks = 0;
    bool bluetoothAvailable = true;
    std::optional<bool> bluetooth = true;
    bool secureInput = false;
};

// Requests wait until the test responds.
class SimHttp final : public Http {
public:
    void get(const std::string& url, std::function<void(HttpResponse)> completion) override;
    // Answers the oldest open request; false when none is open.
    bool respond(HttpResponse response);
    std::vector<std::string> requested;
    std::size_t openCount() const { return pending_.size(); }

private:
    std::deque<std::function<void(HttpResponse)>> pending_;
};

class SimLocale final : public LocaleService {
public:
    UserLocale current() const override;
    void set(UserLocale locale);

private:
    mutable std::mutex mutex_;
    UserLocale locale_;
};

class SimScreens final : public Screens {
public:
    SimScreens();
    std::vector<Screen> screens() const override { return screenList; }
    std::optional<Screen> mainScreen() const override;
    Point mouseLocation() const override { return mouse; }
    std::vector<Screen> screenList;
    Point mouse{960, 540};
};

class SimMainMenu final : public MainMenu {
public:
    std::optional<std::vector<std::string>> itemTitles() const override { return titles; }
    void insertMenu(std::size_t index, const MenuSpec& menu) override {
        if (titles) {
            titles->insert(titles->begin() + static_cast<std::ptrdiff_t>(std::min(index, titles->size())),
                           menu.title);
        }
        inserted.push_back({index, menu});
    }
    // None: the application has no main menu.
    std::optional<std::vector<std::string>> titles = std::vector<std::string>{"Velto"};
    struct Insertion {
        std::size_t index;
        MenuSpec menu;
    };
    std::vector<Insertion> inserted;
};

// Every message logged, in order. Thread-safe.
class SimLogging final : public Logging {
public:
    struct Entry {
        std::string subsystem;
        std::string category;
        LogLevel level;
        std::string message;
    };
    void log(const std::string& subsystem, const std::string& category, LogLevel level,
             const std::string& message) override;
    std::vector<Entry> entries() const;
    // The messages of one category.
    std::vector<std::string> messages(const std::string& category) const;

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

class SimGlyphRendering final : public GlyphRendering {
public:
    bool rendersAsSingleGlyph(const std::string& text) const override;
    // Texts drawn as more than one glyph; everything else is one.
    std::set<std::string> multiGlyphTexts;
};

} // namespace velto
