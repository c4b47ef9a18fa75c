#include "Hotkey/HotkeyManager.hpp"

#include "Platform/Platform.hpp"

namespace velto {

HotkeyManager::HotkeyManager()
    : isAccessibilityTrusted(platform().accessibility().isProcessTrusted()),
      inputMonitoringGranted_(platform().inputMonitoring().access() == InputMonitoringAccess::granted) {}

HotkeyManager::~HotkeyManager() {
    stop();
}

void HotkeyManager::configure(Activation activation, KeyCombo combo, std::optional<KeyCombo> glyphCombo,
                              bool hyperEnabled, bool replacesCommandTab) {
    Configuration next{activation, combo, glyphCombo, hyperEnabled, replacesCommandTab};
    if (configuration_ && *configuration_ == next && isTapRunning()) {
        return;
    }
    configuration_ = next;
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
    auto activation = configuration_ ? configuration_->activation : Activation::rightCommand;
    bool needsInputMonitoring = activation == Activation::capsLock || activation == Activation::keyCombo;
    if (needsInputMonitoring && !inputMonitoringGranted_) {
        return Health::needsPermission;
    }
    return Health::healthy;
}

void HotkeyManager::stop() {
    tap_.reset();
}

void HotkeyManager::start() {
    ++startCount_;
    isAccessibilityTrusted.set(platform().accessibility().isProcessTrusted());
    inputMonitoringGranted_ = platform().inputMonitoring().access() == InputMonitoringAccess::granted;
    std::string reason;
    tap_ = platform().eventTap().create([this](const TapEvent& event) { return handle(event); }, &reason);
    lastFailure_ = tap_ ? std::string() : reason;
}

TapDecision HotkeyManager::handle(const TapEvent&) {
    // The trigger detection (modifier taps, Caps Lock, combinations, Command-Tab) belongs to the key
    // listener proper; until it is in place every event passes through untouched.
    return {};
}

} // namespace velto
