#pragma once
// The edge between the kernel's key codes and the program's own: each key of an input device by its evdev
// code, as the program's virtual key code, and the modifier keys as the program's flag bits (Command is
// Super, Option is Alt; the right-hand keys keep their device-dependent bits). Any thread.

#include <cstdint>
#include <optional>

namespace velto::EvdevKeyCodes {

// The program's key code for an evdev key; none for keys the program has no code for.
std::optional<std::uint16_t> virtualKeyCode(std::uint16_t evdevCode);
// The evdev key for a program key code; none when no key of a keyboard sends it.
std::optional<std::uint16_t> evdevCode(std::uint16_t virtualKeyCode);

// The flag bits a held modifier key adds (its family's bit and its device bit); 0 for other keys.
std::uint64_t modifierFlags(std::uint16_t evdevCode);
// Whether the key is Shift, Control, Alt or Super on either side.
bool isModifier(std::uint16_t evdevCode);

// Where a key the program has no code for is given to the listener: distinct per key, never a combination's.
inline constexpr std::uint16_t unnamedKeyBase = 0x8000;

} // namespace velto::EvdevKeyCodes
