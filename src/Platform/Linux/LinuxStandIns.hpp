#pragma once
// The services this desktop has no counterpart for yet, each answering honestly: unavailable, empty, not
// trusted, or a refusal that changes nothing. Also the few that need no logic of their own (the clock, the
// program's own application object, the main menu's flag). Main thread unless the interface says otherwise;
// owned by the platform.

#include "Platform/Platform.hpp"

namespace velto {

class SystemClock final : public Clock {
public:
    std::chrono::system_clock::time_point now() const override { return std::chrono::system_clock::now(); }
};

class LinuxApplication final : public Application {
public:
    static constexpr const char* identifier = "app.velto.Velto";
    static constexpr const char* version = "0.1.0";

    std::optional<std::string> bundleIdentifier() const override { return std::string(identifier); }
    // The program is no bundle here.
    std::optional<std::string> bundlePath() const override { return std::nullopt; }
    std::optional<std::string> infoValue(const std::string& key) const override;
    void setAccessoryActivationPolicy() override { isAccessory_ = true; }
    // Bringing windows forward is the views' business on this desktop.
    void activate() override {}
    // Leaves the event loop, which ends the program through its normal exit.
    void terminate() override;

private:
    bool isAccessory_ = false;
};

class UnavailableAppleScript final : public AppleScriptService {
public:
    bool isAvailable() const override { return false; }
    std::optional<std::string> run(const std::string&) override { return std::nullopt; }
};

class UnavailableWindowList final : public WindowList {
public:
    std::optional<std::vector<WindowInfo>> onScreenWindows(bool) const override { return std::nullopt; }
};

class UnavailableKeyEvents final : public KeyEvents {
public:
    bool isAvailable() const override { return false; }
    bool postKey(std::uint16_t, bool, std::uint64_t) override { return false; }
};

class UnavailableEventTap final : public EventTap {
public:
    static constexpr const char* refusal = "No event tap is available on this desktop.";
    std::unique_ptr<EventTapHandle> create(std::function<TapDecision(const TapEvent&)>,
                                           std::string* failureReason) override;
    std::uint64_t currentModifierFlags() const override { return 0; }
};

class UnavailableLocalEventMonitors final : public LocalEventMonitors {
public:
    std::unique_ptr<LocalEventMonitor> addKeyDownMonitor(std::function<bool(const LocalKeyEvent&)>) override {
        return nullptr;
    }
};

class UnknownInputMonitoring final : public InputMonitoring {
public:
    InputMonitoringAccess access() const override { return InputMonitoringAccess::unknown; }
    void requestAccess() override {}
    bool setCapsLockState(bool) override { return false; }
};

// The US layout's letters, digits and punctuation by virtual key code, until the layout is read from the
// desktop.
class USKeyboardLayout final : public KeyboardLayout {
public:
    std::optional<std::string> characters(std::uint16_t keyCode) const override;
    bool isCapsLockOn() const override { return false; }
};

class UntrustedAccessibility final : public Accessibility {
public:
    bool isProcessTrusted() const override { return false; }
    bool requestTrust() override { return false; }
    AXElement applicationElement(int) override { return nullptr; }
};

// Answers every alert as dismissed (-1), asynchronously like a real one, until the views give a dialog.
class DismissingAlerts final : public Alerts {
public:
    explicit DismissingAlerts(Executor& mainThread) : mainThread_(mainThread) {}
    void runModal(const AlertRequest& request, std::function<void(int)> answer) override;

private:
    Executor& mainThread_;
};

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

class UnavailableWiFi final : public WiFi {
public:
    std::optional<WiFiInterface> defaultInterface() const override { return std::nullopt; }
    void setPowered(bool, ServiceCompletion completion) override {
        answerLater(platform().executor(), ServiceOutcome::unavailable, std::move(completion));
    }
};

class UnavailableSystemServices final : public SystemServices {
public:
    bool hasNightShift() const override { return false; }
    std::optional<bool> isNightShiftEnabled() const override { return std::nullopt; }
    bool setNightShiftEnabled(bool) override { return false; }
    bool hasLockScreen() const override { return false; }
    bool lockScreen() override { return false; }
    bool hasBluetoothPower() const override { return false; }
    std::optional<bool> isBluetoothPoweredOn() const override { return std::nullopt; }
    bool setBluetoothPower(bool) override { return false; }
    bool isSecureEventInputEnabled() const override { return false; }
};

// The menu itself belongs to the views; this keeps whether it was asked for.
// An accessory program on this desktop has no main menu (its menu lives in the tray), so there is nothing
// to add an Edit menu to; text fields get their editing keys from the toolkit.
class AbsentMainMenu final : public MainMenu {
public:
    std::optional<std::vector<std::string>> itemTitles() const override { return std::nullopt; }
    void insertMenu(std::size_t, const MenuSpec&) override {}
};

// Every text counts as one glyph until text layout is asked of the views.
class SingleGlyphRendering final : public GlyphRendering {
public:
    bool rendersAsSingleGlyph(const std::string&) const override { return true; }
};

} // namespace velto
