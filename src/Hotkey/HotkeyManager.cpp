#include "Hotkey/HotkeyManager.hpp"

#include "Hotkey/Permissions.hpp"
#include "Platform/Platform.hpp"
#include "Support/VeltoLog.hpp"

#include <algorithm>

namespace velto {

namespace {

// Virtual key codes the listener reacts to.
constexpr std::uint16_t tabKey = 48;
constexpr std::uint16_t escapeKey = 53;
constexpr std::uint16_t capsLockKey = 57;
constexpr std::uint16_t hyperKey = 79; // F18, what Caps Lock becomes under the remap
constexpr std::uint16_t leftArrowKey = 123;
constexpr std::uint16_t rightArrowKey = 124;

constexpr std::uint64_t hyperMask = 0x1f0000;
constexpr std::uint64_t hyperModifiers = ModifierFlag::combinationMask;

// A lone press and release of the trigger shorter than this is a tap.
constexpr std::int64_t tapWindow = 350'000'000;
constexpr Nanoseconds commandReleasePollInterval = seconds(0.05);
constexpr std::int64_t tripWindow = 10'000'000'000;
constexpr Nanoseconds watchdogInterval = seconds(30);
constexpr Nanoseconds permissionPollInterval = seconds(2);
// A refused tap whose grant looks stale is tried again at this pace at most, however often the permissions
// are re-read: the set-up window and the General pane re-read them every second, and each try opens and
// closes the keyboards again for nothing while no fact has changed.
constexpr Nanoseconds staleGrantRetryInterval = permissionPollInterval;

struct ActivationKey {
    std::uint16_t keyCode;
    std::uint64_t downBit;
    std::uint64_t spoilers;
};

constexpr std::uint64_t spoilersWithout(std::uint64_t family) {
    return ~family & ModifierFlag::combinationMask;
}

std::optional<ActivationKey> activationKey(Activation activation) {
    switch (activation) {
    case Activation::rightCommand:
        return ActivationKey{54, DeviceModifier::rightCommand, spoilersWithout(ModifierFlag::command)};
    case Activation::rightOption:
        return ActivationKey{61, DeviceModifier::rightOption, spoilersWithout(ModifierFlag::option)};
    case Activation::rightControl:
        return ActivationKey{62, DeviceModifier::rightControl, spoilersWithout(ModifierFlag::control)};
    case Activation::capsLock:
        return ActivationKey{capsLockKey, ModifierFlag::capsLock, spoilersWithout(ModifierFlag::capsLock)};
    case Activation::keyCombo:
        break;
    }
    return std::nullopt;
}

bool matches(const KeyCombo& combo, std::uint16_t keyCode, std::uint64_t flags) {
    return keyCode == combo.keyCode && (flags & ModifierFlag::combinationMask) == combo.modifiers;
}

bool isPlainCommandTab(std::uint16_t keyCode, std::uint64_t flags) {
    return keyCode == tabKey && (flags & ModifierFlag::command) &&
           !(flags & (ModifierFlag::control | ModifierFlag::option));
}

std::optional<int> digitForKeyCode(std::uint16_t keyCode) {
    // The number row in the keyboard's order of codes.
    static constexpr std::pair<std::uint16_t, int> digitKeyCodes[] = {
        {18, 1}, {19, 2}, {20, 3}, {21, 4}, {23, 5}, {22, 6}, {26, 7}, {28, 8}, {25, 9}};
    for (const auto& [code, digit] : digitKeyCodes) {
        if (code == keyCode) {
            return digit;
        }
    }
    return std::nullopt;
}

// What a configuration swallows, told to the tap before it is made: a tap that sees keys only after the
// applications do must take these for itself beforehand.
TapSwallowedKeys swallowedKeys(Activation activation, const KeyCombo& combo,
                               const std::optional<KeyCombo>& glyphCombo, bool hyperEnabled,
                               bool replacesCommandTab) {
    TapSwallowedKeys swallowed;
    if (glyphCombo) {
        swallowed.keys.push_back({glyphCombo->keyCode, glyphCombo->modifiers});
    }
    if (activation == Activation::keyCombo) {
        swallowed.keys.push_back({combo.keyCode, combo.modifiers});
    }
    if (hyperEnabled) {
        swallowed.keys.push_back({hyperKey, std::nullopt});
    } else if (activation == Activation::capsLock) {
        swallowed.keys.push_back({capsLockKey, std::nullopt});
    }
    if (replacesCommandTab) {
        swallowed.keys.push_back({tabKey, ModifierFlag::command});
        swallowed.keys.push_back({tabKey, ModifierFlag::command | ModifierFlag::shift});
        swallowed.commandTabSwitch = true;
    }
    return swallowed;
}

} // namespace

HotkeyManager::HotkeyManager()
    : isAccessibilityTrusted(platform().accessibility().isProcessTrusted()),
      inputMonitoringGranted_(platform().inputMonitoring().access() == InputMonitoringAccess::granted),
      executor_(platform().executor()) {
    config_.combo = KeyCombo(49, ModifierFlag::option);
}

HotkeyManager::~HotkeyManager() {
    *alive_ = false;
    commandReleasePoll_.cancel();
    watchdogTimer_.cancel();
    permissionPoll_.cancel();
    tap_.reset();
}

void HotkeyManager::configure(Activation activation, KeyCombo combo, std::optional<KeyCombo> glyphCombo,
                              bool hyperEnabled, bool replacesCommandTab) {
    Configuration next{activation, combo, glyphCombo, hyperEnabled, replacesCommandTab};
    if (configuration_ && *configuration_ == next && isTapRunning()) {
        return;
    }
    configuration_ = next;
    config_ = next;
    stop();
    start();
}

bool HotkeyManager::isTapRunning() const {
    return tap_ && tap_->isEnabled();
}

HotkeyManager::Health HotkeyManager::health() const {
    if (suspended_) {
        return Health::suspended;
    }
    if (!isTapRunning()) {
        return isAccessibilityTrusted.get() ? Health::staleGrant : Health::needsPermission;
    }
    bool needsInputMonitoring =
        config_.activation == Activation::capsLock || config_.activation == Activation::keyCombo;
    if (needsInputMonitoring && !inputMonitoringGranted_) {
        return Health::needsPermission;
    }
    return Health::healthy;
}

void HotkeyManager::stop() {
    endCommandTab({CommandTabEvent::Type::cancel});
    if (tap_) {
        tap_.reset();
        VeltoLog::hotkey().log("Event tap removed");
    }
    pressedAt_.reset();
    resetHyper();
    stateChanged.emit();
}

void HotkeyManager::start() {
    if (tap_ || suspended_) {
        return;
    }
    ++startCount_;
    lastStartAt_ = executor_.now();
    pressedAt_.reset();
    isAccessibilityTrusted.set(platform().accessibility().isProcessTrusted());
    inputMonitoringGranted_ = platform().inputMonitoring().access() == InputMonitoringAccess::granted;
    std::string reason;
    platform().eventTap().setSwallowedKeys(swallowedKeys(config_.activation, config_.combo,
                                                         config_.glyphCombo, config_.hyperEnabled,
                                                         config_.replacesCommandTab));
    tap_ = platform().eventTap().create([this](const TapEvent& event) { return handle(event); }, &reason);
    if (tap_) {
        lastFailure_.clear();
        VeltoLog::hotkey().log(std::string("Event tap installed (") +
                               std::string(rawValue(config_.activation)) + ")");
        installWatchdogIfNeeded();
        pollPermissions();
        stateChanged.emit();
        return;
    }
    if (lastFailure_.empty()) {
        VeltoLog::hotkey().error(std::string("Event tap could not be created (Accessibility trusted = ") +
                                 (isAccessibilityTrusted.get() ? "1" : "0") + ")");
    }
    lastFailure_ = reason.empty() ? std::string("Velto could not install its keyboard listener.") : reason;
    pollPermissions();
    stateChanged.emit();
}

void HotkeyManager::postIfAlive(std::function<void()> fn) {
    executor_.post([alive = std::weak_ptr<bool>(alive_), fn = std::move(fn)] {
        if (!alive.expired()) {
            fn();
        }
    });
}

void HotkeyManager::installWatchdogIfNeeded() {
    if (!watchdogObservers_.empty()) {
        return;
    }
    auto& workspace = platform().workspace();
    auto observe = [this](Signal<>& notice, std::string reason) {
        watchdogObservers_.push_back(notice.connect([this, reason] { wakeCheck(reason); }));
    };
    observe(workspace.didWake, "did wake");
    observe(workspace.screensDidWake, "screens did wake");
    observe(workspace.sessionDidBecomeActive, "session did become active");
    observe(workspace.screenParametersChanged, "screen parameters changed");
    scheduleWatchdog();
}

void HotkeyManager::scheduleWatchdog() {
    watchdogTimer_ = executor_.postDelayed(watchdogInterval, [this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.expired()) {
            return;
        }
        scheduleWatchdog();
        refreshPermissions();
        checkTapHealth("watchdog");
    });
}

void HotkeyManager::wakeCheck(const std::string& reason) {
    if (tap_) {
        VeltoLog::hotkey().log(reason + ": tap enabled = " + (tap_->isEnabled() ? "1" : "0"));
    } else {
        VeltoLog::hotkey().error(reason + ": no tap installed");
    }
    checkTapHealth(reason);
}

void HotkeyManager::checkTapHealth(const std::string& reason) {
    if (!tap_ || tap_->isEnabled()) {
        return;
    }
    VeltoLog::hotkey().error("Tap found dead (" + reason + "); re-enabling");
    tap_->setEnabled(true);
    if (!tap_->isEnabled()) {
        VeltoLog::hotkey().error("Tap would not re-enable; recreating it");
        stop();
        start();
    }
}

void HotkeyManager::refreshPermissions() {
    bool trusted = platform().accessibility().isProcessTrusted();
    bool inputMonitoring = platform().inputMonitoring().access() == InputMonitoringAccess::granted;
    bool changed = trusted != isAccessibilityTrusted.get() || inputMonitoring != inputMonitoringGranted_;
    if (changed) {
        VeltoLog::hotkey().log(std::string("Permissions changed: Accessibility = ") + (trusted ? "1" : "0") +
                               ", Input Monitoring = " + (inputMonitoring ? "1" : "0"));
        isAccessibilityTrusted.set(trusted);
        inputMonitoringGranted_ = inputMonitoring;
    }
    const bool staleRetryDue =
        health() == Health::staleGrant &&
        (!lastStartAt_ || executor_.now() - *lastStartAt_ >= staleGrantRetryInterval.count());
    if (!suspended_ && (changed || staleRetryDue)) {
        stop();
        start();
    } else if (changed) {
        stateChanged.emit();
    }
}

void HotkeyManager::pollPermissions() {
    if (permissionPoll_.isPending() || health() == Health::healthy) {
        return;
    }
    VeltoLog::hotkey().log("Polling for permission changes");
    schedulePermissionPoll();
}

void HotkeyManager::schedulePermissionPoll() {
    permissionPoll_ =
        executor_.postDelayed(permissionPollInterval, [this, alive = std::weak_ptr<bool>(alive_)] {
            if (alive.expired()) {
                return;
            }
            // Marked running while it refreshes, so the restart it may cause starts no second poll.
            permissionPoll_ = TaskHandle(std::make_shared<TaskHandle::State>());
            refreshPermissions();
            if (health() == Health::healthy) {
                permissionPoll_ = {};
                return;
            }
            schedulePermissionPoll();
        });
}

void HotkeyManager::resetHyper() {
    isHyperDown_ = false;
    hyperWasUsed_ = false;
    hyperPressedAt_.reset();
}

TapDecision HotkeyManager::handle(const TapEvent& event) {
    TapDecision decision;
    std::uint64_t flags = event.flags;
    switch (event.type) {
    case TapEventType::keyDown:
        decision = handleKeyDown(event, flags);
        break;
    case TapEventType::keyUp:
        decision = handleKeyUp(event, flags);
        break;
    case TapEventType::flagsChanged:
        if (isCommandTabbing_ && !(flags & ModifierFlag::command)) {
            endCommandTab({CommandTabEvent::Type::commit});
        }
        decision.swallow = handleFlagsChanged(event);
        break;
    case TapEventType::tapDisabledByTimeout:
        if (noteTimeoutAndCheckTrip()) {
            postIfAlive([this] { suspendAfterTimeouts(); });
        } else {
            rearm("timeout");
        }
        return decision;
    case TapEventType::tapDisabledByUserInput:
        rearm("user input");
        return decision;
    case TapEventType::leftMouseDown:
    case TapEventType::rightMouseDown:
    default:
        if (isHyperDown_) {
            hyperWasUsed_ = true;
            flags = (flags & ~hyperMask) | hyperModifiers;
        }
        pressedAt_.reset();
        break;
    }
    if (flags != event.flags) {
        decision.rewrittenFlags = flags;
    }
    return decision;
}

void HotkeyManager::noteKeyDown(std::uint16_t keyCode, bool repeat, bool swallowed) {
    // A repeat that reaches the application means its key-up must reach it too.
    if (!repeat) {
        swallowedDowns_[keyCode] = swallowed;
    } else if (!swallowed) {
        swallowedDowns_[keyCode] = false;
    }
}

TapDecision HotkeyManager::handleKeyDown(const TapEvent& event, std::uint64_t& flags) {
    const bool repeat = event.isAutorepeat;
    auto swallow = [&] {
        noteKeyDown(event.keyCode, repeat, true);
        return TapDecision{true, std::nullopt};
    };
    if (config_.hyperEnabled && event.keyCode == hyperKey) {
        beginHyper(repeat);
        // Holding Hyper is not a lone tap of the trigger.
        pressedAt_.reset();
        return swallow();
    }
    if (isHyperDown_) {
        hyperWasUsed_ = true;
        flags = (flags & ~hyperMask) | hyperModifiers;
    }
    if (isCommandTabbing_) {
        handleKeyWhileCommandTabbing(event, flags);
        return swallow();
    }
    if (config_.glyphCombo && matches(*config_.glyphCombo, event.keyCode, flags)) {
        if (!repeat) {
            postIfAlive([this] {
                if (onActivateGlyphPicker) {
                    onActivateGlyphPicker();
                }
            });
        }
        // A swallowed key is still something between the trigger's press and release.
        pressedAt_.reset();
        return swallow();
    }
    if (config_.activation == Activation::keyCombo && matches(config_.combo, event.keyCode, flags)) {
        if (!repeat) {
            fire();
        }
        return swallow();
    }
    if (config_.replacesCommandTab && isPlainCommandTab(event.keyCode, flags)) {
        beginCommandTab();
        sendCommandTab({CommandTabEvent::Type::advance, (flags & ModifierFlag::shift) ? -1 : 1});
        return swallow();
    }
    pressedAt_.reset();
    noteKeyDown(event.keyCode, repeat, false);
    return {};
}

TapDecision HotkeyManager::handleKeyUp(const TapEvent& event, std::uint64_t& flags) {
    if (config_.hyperEnabled && event.keyCode == hyperKey) {
        endHyper();
        swallowedDowns_[event.keyCode] = false;
        return {true, std::nullopt};
    }
    if (isHyperDown_) {
        flags = (flags & ~hyperMask) | hyperModifiers;
    }
    // The key-up follows its key-down, whatever the modifiers are by now: an application never sees a
    // release without its press, nor a press without its release.
    bool swallow = swallowedDowns_[event.keyCode];
    swallowedDowns_[event.keyCode] = false;
    return {swallow, std::nullopt};
}

bool HotkeyManager::handleFlagsChanged(const TapEvent& event) {
    if (config_.activation == Activation::keyCombo) {
        return false;
    }
    const std::uint64_t flags = event.flags;
    if (config_.activation == Activation::capsLock && !config_.hyperEnabled) {
        if (event.keyCode != capsLockKey) {
            return false;
        }
        if (!(flags & ModifierFlag::capsLock)) {
            return true;
        }
        postIfAlive([] { platform().eventTap().unlockCapsLock(); });
        fire();
        return true;
    }
    auto key = activationKey(config_.activation);
    if (!key || event.keyCode != key->keyCode) {
        pressedAt_.reset();
        return false;
    }
    const std::int64_t now = executor_.now();
    if (flags & key->downBit) {
        if (flags & key->spoilers) {
            pressedAt_.reset();
        } else {
            pressedAt_ = now;
        }
        return false;
    }
    if (!pressedAt_) {
        return false;
    }
    std::int64_t pressed = *pressedAt_;
    pressedAt_.reset();
    if (now - pressed < tapWindow) {
        fire();
    }
    return false;
}

void HotkeyManager::beginHyper(bool repeating) {
    if (repeating) {
        return;
    }
    isHyperDown_ = true;
    hyperWasUsed_ = false;
    hyperPressedAt_ = executor_.now();
}

void HotkeyManager::endHyper() {
    isHyperDown_ = false;
    if (config_.activation == Activation::capsLock && !hyperWasUsed_ && hyperPressedAt_ &&
        executor_.now() - *hyperPressedAt_ < tapWindow) {
        fire();
    }
    hyperPressedAt_.reset();
}

void HotkeyManager::fire() {
    VeltoLog::hotkey().log("Activation fired");
    activationCount.set(activationCount.get() + 1);
    postIfAlive([this] {
        if (onActivate) {
            onActivate();
        }
    });
}

void HotkeyManager::sendCommandTab(CommandTabEvent event) {
    postIfAlive([this, event] {
        if (onCommandTab) {
            onCommandTab(event);
        }
    });
}

void HotkeyManager::beginCommandTab() {
    if (isCommandTabbing_) {
        return;
    }
    isCommandTabbing_ = true;
    VeltoLog::hotkey().log("⌘⇥ intercepted");
    pressedAt_.reset();
    pollCommandRelease();
}

void HotkeyManager::pollCommandRelease() {
    commandReleasePoll_ =
        executor_.postDelayed(commandReleasePollInterval, [this, alive = std::weak_ptr<bool>(alive_)] {
            if (alive.expired() || !isCommandTabbing_) {
                return;
            }
            if (!(platform().eventTap().currentModifierFlags() & ModifierFlag::command)) {
                endCommandTab({CommandTabEvent::Type::commit});
                return;
            }
            pollCommandRelease();
        });
}

void HotkeyManager::endCommandTab(CommandTabEvent event) {
    if (!isCommandTabbing_) {
        return;
    }
    leaveCommandTab();
    sendCommandTab(event);
}

void HotkeyManager::leaveCommandTab() {
    isCommandTabbing_ = false;
    commandReleasePoll_.cancel();
    commandReleasePoll_ = {};
}

void HotkeyManager::handleKeyWhileCommandTabbing(const TapEvent& event, std::uint64_t flags) {
    using Type = CommandTabEvent::Type;
    switch (event.keyCode) {
    case tabKey:
        sendCommandTab({Type::advance, (flags & ModifierFlag::shift) ? -1 : 1});
        return;
    case escapeKey:
        endCommandTab({Type::cancel});
        return;
    case leftArrowKey:
        sendCommandTab({Type::advance, -1});
        return;
    case rightArrowKey:
        sendCommandTab({Type::advance, 1});
        return;
    default:
        break;
    }
    if (event.charactersIgnoringModifiers == "q") {
        if (!event.isAutorepeat) {
            sendCommandTab({Type::quit});
        }
        return;
    }
    if (event.charactersIgnoringModifiers == "k") {
        if (!event.isAutorepeat) {
            endCommandTab({Type::searchWindows});
        }
        return;
    }
    if (auto digit = digitForKeyCode(event.keyCode)) {
        sendCommandTab({Type::choose, 0, *digit});
    }
}

void HotkeyManager::rearm(const char* reason) {
    VeltoLog::hotkey().error(std::string("Event tap disabled by ") + reason + "; re-arming");
    // A release lost while the tap was off must not leave the Hyper modifiers on every later key.
    resetHyper();
    if (!tap_) {
        return;
    }
    tap_->setEnabled(true);
    if (!tap_->isEnabled()) {
        VeltoLog::hotkey().error("Re-arm did not stick; recreating the tap");
        postIfAlive([this] {
            stop();
            start();
        });
    }
}

bool HotkeyManager::noteTimeoutAndCheckTrip() {
    const std::int64_t now = executor_.now();
    std::erase_if(recentTimeouts_, [now](std::int64_t at) { return now - at >= tripWindow; });
    recentTimeouts_.push_back(now);
    return recentTimeouts_.size() > 1;
}

void HotkeyManager::suspendAfterTimeouts() {
    if (suspended_) {
        return;
    }
    VeltoLog::hotkey().fault("Event tap timed out " + std::to_string(recentTimeouts_.size()) +
                             " times in 10s; switching it off");
    suspended_ = true;
    stop();
    recentTimeouts_.clear();
    lastFailure_ = "Linux kept stalling Velto's keyboard listener, so Velto switched it off rather than slow "
                   "down your keyboard and mouse. This usually means its permissions changed while it was "
                   "running. Quit and reopen Velto.";
    stateChanged.emit();
}

void HotkeyManager::resetPermissions(std::function<void(bool)> completion) {
    suspended_ = true;
    stop();
    Permissions::reset([this, alive = std::weak_ptr<bool>(alive_),
                        completion = std::move(completion)](bool accessibilityReset) {
        if (alive.expired()) {
            return;
        }
        if (!accessibilityReset) {
            suspended_ = false;
            start();
            if (completion) {
                completion(false);
            }
            return;
        }
        platform().userDefaults().set(regrantKey, PropertyValue(true));
        relaunch([completion](bool) {
            if (completion) {
                completion(true);
            }
        });
    });
}

bool HotkeyManager::canRelaunch() {
    auto& application = platform().application();
    return application.bundlePath().has_value() || application.canStartNewInstance();
}

void HotkeyManager::relaunch(std::function<void(bool)> completion) {
    auto finished = [this, alive = std::weak_ptr<bool>(alive_), completion](bool opened,
                                                                            const std::string& reason) {
        if (alive.expired()) {
            return;
        }
        if (!opened) {
            VeltoLog::hotkey().error("Relaunch failed: " + reason);
            lastFailure_ = relaunchFailure;
            if (completion) {
                completion(false);
            }
            return;
        }
        VeltoLog::hotkey().log("Relaunching");
        if (completion) {
            completion(true);
        }
        platform().application().terminate();
    };
    auto& application = platform().application();
    if (auto bundle = application.bundlePath()) {
        OpenConfiguration configuration;
        configuration.createsNewInstance = true;
        platform().workspace().openApplication(*bundle, configuration, [finished](bool opened) {
            finished(opened, "the new instance did not open");
        });
        return;
    }
    // A program that is no bundle starts itself again, then quits as after reopening a bundle.
    if (!application.canStartNewInstance()) {
        executor_.post([finished] { finished(false, "the program's location is unknown"); });
        return;
    }
    const bool started = application.startNewInstance();
    executor_.post([finished, started] { finished(started, "the new instance did not start"); });
}

} // namespace velto
