#pragma once
// The system-wide key listener as the launcher core uses it: configured with the trigger settings, it
// installs its event tap (or records why it could not), reports its health, and calls back on the main
// thread when the trigger fires. Main thread; owned by the controller.

#include "Base/Observable.hpp"
#include "Hotkey/KeyCombo.hpp"
#include "Model/Activation.hpp"
#include "Platform/EventTap.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace velto {

class HotkeyManager final {
public:
    enum class Health { healthy, needsPermission, staleGrant, suspended };

    // The Command-Tab events the listener intercepts; the launcher core only forwards them.
    struct CommandTabEvent {
        enum class Type { advance, choose, quit, searchWindows, commit, cancel };
        Type type = Type::advance;
        int step = 0;  // advance
        int index = 0; // choose
        bool operator==(const CommandTabEvent&) const = default;
    };

    // Reads whether Accessibility is trusted and Input Monitoring granted; installs nothing yet.
    HotkeyManager();
    ~HotkeyManager();
    HotkeyManager(const HotkeyManager&) = delete;
    HotkeyManager& operator=(const HotkeyManager&) = delete;

    // Returns at once when every value equals the one held and the tap runs; otherwise stores them and
    // restarts the tap.
    void configure(Activation activation, KeyCombo combo, std::optional<KeyCombo> glyphCombo,
                   bool hyperEnabled, bool replacesCommandTab);

    Health health() const;
    bool isTapRunning() const;
    // Why the last start of the tap failed; empty when it did not.
    const std::string& lastFailure() const { return lastFailure_; }
    // How many times the tap was (re)started.
    int startCount() const { return startCount_; }

    // The result of the last Accessibility trust check.
    Observable<bool> isAccessibilityTrusted;

    std::function<void()> onActivate;
    std::function<void()> onActivateGlyphPicker;
    std::function<void(CommandTabEvent)> onCommandTab;

private:
    void stop();
    void start();
    TapDecision handle(const TapEvent& event);

    struct Configuration {
        Activation activation = Activation::rightCommand;
        KeyCombo combo;
        std::optional<KeyCombo> glyphCombo;
        bool hyperEnabled = false;
        bool replacesCommandTab = false;
        bool operator==(const Configuration&) const = default;
    };
    std::optional<Configuration> configuration_;
    bool inputMonitoringGranted_ = false;
    bool suspended_ = false;
    std::unique_ptr<EventTapHandle> tap_;
    std::string lastFailure_;
    int startCount_ = 0;
};

} // namespace velto
