#pragma once
// The current keyboard layout: what a key produces. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

namespace velto {

class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;
    // The text the key types without modifiers in the current layout; none when it types nothing.
    virtual std::optional<std::string> characters(std::uint16_t keyCode) const = 0;
    // Whether Caps Lock is on.
    virtual bool isCapsLockOn() const = 0;

    // What the US layout's letter, digit and punctuation keys type, by virtual key code; none for the others.
    static std::optional<std::string> usCharacters(std::uint16_t keyCode);
};

} // namespace velto
