#pragma once
// The system-wide key listener as the launcher core uses it: configured with the trigger settings, it
// installs its event tap (or records why it could not), reports its health, and calls back on the main
// thread when the trigger fires. Main thread; owned by the controller.

#include "Base/Executor.hpp"
#include "Base/Observable.hpp"
#include "Hotkey/KeyCombo.hpp"
#include "Model/Activation.hpp"
#include "Platform/EventTap.hpp"

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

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
    bool isCommandTabbing() const { return isCommandTabbing_; }
    // Leaves the Command-Tab mode without sending anything: the switcher ended the switch itself.
    void leaveCommandTab();

    // Raised once for every fired activation; never reset.
    Observable<std::int64_t> activationCount{0};

    // The result of the last Accessibility trust check.
    Observable<bool> isAccessibilityTrusted;
    // The result of the last Input Monitoring check.
    bool hasInputMonitoring() const { return inputMonitoringGranted_; }
    // Told after anything behind health(), lastFailure() or hasInputMonitoring() may have changed: a start
    // or stop of the tap, a permission check, the suspension.
    Signal<> stateChanged;

    std::function<void()> onActivate;
    std::function<void()> onActivateGlyphPicker;
    std::function<void(CommandTabEvent)> onCommandTab;

    void stop();
    void start();

    bool isSuspended() const { return suspended_; }

    // Switches the listener off, removes the program's privacy grants and, when the Accessibility grant was
    // removed, relaunches; otherwise listens again. completion gets whether the Accessibility grant was
    // removed, on the main thread.
    void resetPermissions(std::function<void(bool)> completion);
    // Opens a new instance of the program and quits this one; when the new one cannot be opened, says so in
    // lastFailure and leaves everything else as it was. completion gets whether it opened, on the main
    // thread.
    void relaunch(std::function<void(bool)> completion = {});
    // Whether relaunch can reopen the program: from its bundle, or where it is none, by starting itself
    // again.
    static bool canRelaunch();
    static constexpr const char* regrantKey = "regrantPermissionsAfterRelaunch";
    static constexpr const char* relaunchFailure =
        "Velto couldn't reopen itself. Quit Velto and open it again.";

    // Re-reads both permissions; restarts the tap when one changed, or when the grant looks stale and the
    // last start was at least one poll interval ago.
    void refreshPermissions();
    bool isPollingPermissions() const { return permissionPoll_.isPending(); }

private:
    // Decides one event from the tap: swallow or pass, with the Hyper rewrite. Callbacks are posted to the
    // main loop so the tap answers at once.
    TapDecision handle(const TapEvent& event);
    TapDecision handleKeyDown(const TapEvent& event, std::uint64_t& flags);
    TapDecision handleKeyUp(const TapEvent& event, std::uint64_t& flags);
    bool handleFlagsChanged(const TapEvent& event);
    void beginHyper(bool repeating);
    void endHyper();
    void fire();
    void beginCommandTab();
    void endCommandTab(CommandTabEvent event);
    void handleKeyWhileCommandTabbing(const TapEvent& event, std::uint64_t flags);
    void sendCommandTab(CommandTabEvent event);
    void pollCommandRelease();
    void rearm(const char* reason);
    bool noteTimeoutAndCheckTrip();
    void suspendAfterTimeouts();
    void resetHyper();
    void installWatchdogIfNeeded();
    void pollPermissions();
    void schedulePermissionPoll();
    void scheduleWatchdog();
    void wakeCheck(const std::string& reason);
    void checkTapHealth(const std::string& reason);
    // Runs fn on the main loop later unless the manager is gone by then.
    void postIfAlive(std::function<void()> fn);
    // Remembers whether every key-down of the key's current press was swallowed; its key-up follows.
    void noteKeyDown(std::uint16_t keyCode, bool repeat, bool swallowed);

    struct Configuration {
        Activation activation = Activation::rightCommand;
        KeyCombo combo;
        std::optional<KeyCombo> glyphCombo;
        bool hyperEnabled = false;
        bool replacesCommandTab = false;
        bool operator==(const Configuration&) const = default;
    };
    std::optional<Configuration> configuration_;
    Configuration config_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool isCommandTabbing_ = false;
    TaskHandle commandReleasePoll_;
    std::optional<std::int64_t> pressedAt_;
    bool isHyperDown_ = false;
    bool hyperWasUsed_ = false;
    std::optional<std::int64_t> hyperPressedAt_;
    std::vector<std::int64_t> recentTimeouts_;
    std::bitset<65536> swallowedDowns_;
    std::vector<Subscription> watchdogObservers_;
    TaskHandle watchdogTimer_;
    TaskHandle permissionPoll_;
    bool inputMonitoringGranted_ = false;
    Executor& executor_;
    bool suspended_ = false;
    std::unique_ptr<EventTapHandle> tap_;
    std::string lastFailure_;
    int startCount_ = 0;
    // When start() last tried to install the tap (Executor::now); none before the first try.
    std::optional<std::int64_t> lastStartAt_;
};

} // namespace velto
