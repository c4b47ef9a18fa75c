#pragma once
// The stand-in keyboard layout. Main thread; owned by the platform.

#include "Platform/KeyboardLayout.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace velto {

// The US layout's letters, digits and punctuation by virtual key code, until the layout is read from the
// desktop.
class USKeyboardLayout final : public KeyboardLayout {
public:
    std::optional<std::string> characters(std::uint16_t keyCode) const override {
        return usCharacters(keyCode);
    }
    bool isCapsLockOn() const override { return false; }
};

} // namespace velto
