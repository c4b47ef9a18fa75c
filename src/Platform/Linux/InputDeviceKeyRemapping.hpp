#pragma once
// The Caps Lock remap where the input-device tap owns the keyboards: the tap itself writes Caps Lock as
// F18, so the remap lives and ends with the process and the desktop's keymap is never touched. Only Caps
// Lock to F18 can be held here. Main thread; owned by the platform, after the tap.

#include "Platform/KeyRemapping.hpp"
#include "Platform/Linux/InputDeviceTap.hpp"

namespace velto {

class InputDeviceKeyRemapping final : public KeyRemapping {
public:
    explicit InputDeviceKeyRemapping(InputDeviceTap& tap) : tap_(tap) {}

    std::optional<std::vector<KeyMapping>> mappings() override {
        if (tap_.isCapsLockRemapped()) {
            return std::vector<KeyMapping>{{KeyUsage::capsLock, KeyUsage::f18}};
        }
        return std::vector<KeyMapping>{};
    }
    bool setMappings(const std::vector<KeyMapping>& mappings) override {
        bool remapped = false;
        for (const auto& m : mappings) {
            if (m.source != KeyUsage::capsLock) {
                continue;
            }
            if (m.destination != KeyUsage::f18) {
                return false;
            }
            remapped = true;
        }
        tap_.setCapsLockRemapped(remapped);
        return true;
    }

private:
    InputDeviceTap& tap_;
};

} // namespace velto
