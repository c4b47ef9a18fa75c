#pragma once
// The stand-in system services: none present, every change refused.
// Main thread; owned by the platform.

#include "Platform/SystemServices.hpp"

#include <optional>

namespace velto {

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

} // namespace velto
