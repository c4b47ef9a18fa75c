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
    // The name the layout gives a key that types nothing ("Insert", "Menu"); none where it gives none.
    virtual std::optional<std::string> keyCapName(std::uint16_t keyCode) const {
        (void)keyCode;
        return std::nullopt;
    }

    // What the US layout's letter, digit and punctuation keys type, by virtual key code; none for the others.
    static std::optional<std::string> usCharacters(std::uint16_t keyCode);
};

} // namespace velto
