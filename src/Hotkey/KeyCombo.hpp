#pragma once
// A keyboard shortcut: a virtual key code and the standard modifiers held with it (Shift, Control, Option,
// Command; every other flag bit is dropped, so a combination compares directly with event flags masked the
// same way). A plain value; the members that name keys or read the system's shortcuts use the platform and
// run on the main thread.

#include "Platform/KeyEvents.hpp"
#include "Platform/LocalEventMonitors.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velto {

struct KeyCombo {
    std::uint16_t keyCode = 0;
    std::uint64_t modifiers = 0;

    constexpr KeyCombo() = default;
    // The modifiers are masked to the four that make a combination.
    constexpr KeyCombo(std::uint16_t code, std::uint64_t flags)
        : keyCode(code), modifiers(flags & ModifierFlag::combinationMask) {}

    // Reads the stored text: the decimal key code, ":", the decimal modifier flags ("49:524288"). Empty
    // pieces between colons are ignored; none unless exactly two decimal numbers in range remain.
    static std::optional<KeyCombo> fromStorageValue(std::string_view text);
    std::string storageValue() const;

    // The recorder's rule for a key press: a combination needs Command, Option or Control, except for the
    // function keys F1 to F20, which stand alone or with Shift. None for a press that is not acceptable.
    static std::optional<KeyCombo> fromEvent(std::uint16_t keyCode, std::uint64_t modifierFlags);
    static std::optional<KeyCombo> fromEvent(const LocalKeyEvent& event);

    // The modifier glyphs in the order Control, Option, Shift, Command, then the key's name: "⌃⌥⇧⌘K".
    std::string displayString() const;
    // A special key's symbol, a function key's name, the character the current layout types for it
    // (upper-cased), the name the layout gives a key that types nothing, or "Key " and the code.
    static std::string keyName(std::uint16_t keyCode);

    // "Spotlight" or "Finder search" when the system's own shortcut of that name is this combination and
    // switched on, none otherwise. Reads the system's symbolic hot keys afresh each time; a desktop without
    // them names the program holding the combination where it can tell.
    std::optional<std::string> systemShortcutOwner() const;

    bool operator==(const KeyCombo&) const = default;

private:
    static std::optional<std::string> layoutCharacter(std::uint16_t keyCode);
    // The system shortcut stored under this identifier: the fallback when its preferences say nothing
    // readable, none when they say it is switched off.
    static std::optional<KeyCombo> symbolicHotkey(const std::string& identifier, KeyCombo fallback);
};

} // namespace velto
