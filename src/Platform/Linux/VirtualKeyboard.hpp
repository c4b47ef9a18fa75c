#pragma once
// The virtual keyboard the input-device event tap writes what it lets through to: the desktop reads it like
// any keyboard. Called from the tap's threads, one at a time. Owned by the input-device tap.

#include <cstdint>
#include <optional>

namespace velto {

class VirtualKeyboard {
public:
    virtual ~VirtualKeyboard() = default;
    // One key change (evdev code; 1 down, 0 up, 2 repeat) and the report that ends it.
    virtual void writeKey(std::uint16_t code, int value) = 0;
    // The Caps Lock light as the desktop last set it on this keyboard; none until it has.
    virtual std::optional<bool> capsLockLight() = 0;
};

} // namespace velto
