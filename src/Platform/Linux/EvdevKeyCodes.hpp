#pragma once
// The program's virtual key codes and the Linux input layer's key codes (linux/input-event-codes.h), key by
// key on the keyboard, whatever the layout types on them. An X server's key code is the input code plus 8.
// Right-hand modifiers are keys of their own on both sides. Stateless; any thread.

#include <cstdint>
#include <optional>
#include <vector>

namespace velto::EvdevKeyCodes {

// None for a key the program has no code for.
std::optional<std::uint16_t> virtualKeyCode(std::uint16_t inputCode);
// Every input key that stands for this virtual key, the keyboard's usual one first (a PC keyboard's Print
// Screen, Scroll Lock and Pause are F13, F14 and F15, as they are on the program's own keyboards).
std::vector<std::uint16_t> inputCodes(std::uint16_t virtualKeyCode);

// An X server's key codes are the input layer's shifted by this.
inline constexpr std::uint16_t xKeyCodeOffset = 8;

} // namespace velto::EvdevKeyCodes
