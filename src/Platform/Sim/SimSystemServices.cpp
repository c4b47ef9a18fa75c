#include "Platform/Sim/SimSystemServices.hpp"

namespace velto {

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

} // namespace velto
