#pragma once
// Synthetic keyboard events, posted to the system as if typed. Key codes and modifier flags are the
// program's own (virtual key codes; Shift 0x20000, Control 0x40000, Option 0x80000, Command 0x100000); the
// platform translates them at its edge.

#include <cstdint>

namespace velto {

namespace ModifierFlag {
constexpr std::uint64_t capsLock = 0x10000;
constexpr std::uint64_t shift = 0x20000;
constexpr std::uint64_t control = 0x40000;
constexpr std::uint64_t option = 0x80000;
constexpr std::uint64_t command = 0x100000;
constexpr std::uint64_t numericPad = 0x200000;
constexpr std::uint64_t function = 0x800000;
// The four that make a key combination.
constexpr std::uint64_t combinationMask = 0x1e0000;
} // namespace ModifierFlag

class KeyEvents {
public:
    virtual ~KeyEvents() = default;
    virtual bool isAvailable() const = 0;
    // Posts one key-down or key-up with these flags; false when it could not be posted.
    virtual bool postKey(std::uint16_t keyCode, bool keyDown, std::uint64_t flags) = 0;
};

} // namespace velto
