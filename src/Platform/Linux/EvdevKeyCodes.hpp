#pragma once
// The program's virtual key codes and the Linux input layer's key codes (linux/input-event-codes.h), key by
// key on the keyboard, whatever the layout types on them, and the modifier keys as the program's flag bits
// (Command is Super, Option is Alt; the right-hand keys keep their device-dependent bits). An X server's key
// code is the input code plus 8. Stateless; any thread.

#include <cstdint>
#include <optional>
#include <vector>

namespace velto::EvdevKeyCodes {

// None for a key the program has no code for.
std::optional<std::uint16_t> virtualKeyCode(std::uint16_t inputCode);
// Every input key that stands for this virtual key, the keyboard's usual one first (a PC keyboard's Print
// Screen, Scroll Lock and Pause are F13, F14 and F15, as they are on the program's own keyboards).
std::vector<std::uint16_t> inputCodes(std::uint16_t virtualKeyCode);
// The usual input key for a program key code; none when no key of a keyboard sends it.
std::optional<std::uint16_t> evdevCode(std::uint16_t virtualKeyCode);

// The flag bits a held modifier key adds (its family's bit and its device bit); 0 for other keys.
std::uint64_t modifierFlags(std::uint16_t inputCode);
// Whether the key is Shift, Control, Alt or Super on either side.
bool isModifier(std::uint16_t inputCode);

// An X server's key codes are the input layer's shifted by this.
inline constexpr std::uint16_t xKeyCodeOffset = 8;
// Where a key the program has no code for is given to the listener: distinct per key, never a combination's.
inline constexpr std::uint16_t unnamedKeyBase = 0x8000;

} // namespace velto::EvdevKeyCodes
