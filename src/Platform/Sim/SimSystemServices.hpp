#pragma once
// Simulated system services: Night Shift, screen lock, Bluetooth, secure input. Test thread only.

#include "Platform/SystemServices.hpp"

#include <optional>

namespace velto {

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

} // namespace velto
