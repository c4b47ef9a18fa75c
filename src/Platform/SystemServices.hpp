#pragma once
// System functions that exist only on some systems and are looked up at run time: each answers whether it
// is there, and a missing one does nothing. Main thread only.
//
// The reads answer at once, never waiting on another process: where the function lives in a service, from a
// cache that the service's change signals keep current. The setters and the lock send their request and
// answer whether it could be sent; what the service then does shows in later reads.

#include <optional>

namespace velto {

class SystemServices {
public:
    virtual ~SystemServices() = default;

    // Night Shift (the warm display at night).
    virtual bool hasNightShift() const = 0;
    virtual std::optional<bool> isNightShiftEnabled() const = 0;
    virtual bool setNightShiftEnabled(bool enabled) = 0;

    // Locks the screen at once.
    virtual bool hasLockScreen() const = 0;
    virtual bool lockScreen() = 0;

    // Bluetooth controller power.
    virtual bool hasBluetoothPower() const = 0;
    virtual std::optional<bool> isBluetoothPoweredOn() const = 0;
    virtual bool setBluetoothPower(bool on) = 0;

    // Whether another process has secure keyboard entry on (keystrokes are hidden from listeners).
    virtual bool isSecureEventInputEnabled() const = 0;
};

} // namespace velto
