#include "Hotkey/KeyCombo.hpp"

#include "Base/Text.hpp"
#include "Platform/Platform.hpp"

#include <charconv>
#include <limits>
#include <map>
#include <vector>

#include <fmt/format.h>

namespace velto {

namespace {

const std::map<std::uint16_t, std::string>& specialKeyNames() {
    static const std::map<std::uint16_t, std::string> names = {
        {49, "Space"}, {36, "↩"},  {76, "⌤"},  {48, "⇥"},  {51, "⌫"},  {117, "⌦"}, {53, "⎋"},  {123, "←"},
        {124, "→"},    {125, "↓"}, {126, "↑"}, {115, "↖"}, {119, "↘"}, {116, "⇞"}, {121, "⇟"},
    };
    return names;
}

const std::map<std::uint16_t, std::string>& functionKeyNames() {
    static const std::map<std::uint16_t, std::string> names = {
        {122, "F1"},  {120, "F2"},  {99, "F3"},   {118, "F4"},  {96, "F5"},   {97, "F6"},   {98, "F7"},
        {100, "F8"},  {101, "F9"},  {109, "F10"}, {103, "F11"}, {111, "F12"}, {105, "F13"}, {107, "F14"},
        {113, "F15"}, {106, "F16"}, {64, "F17"},  {79, "F18"},  {80, "F19"},  {90, "F20"},
    };
    return names;
}

// A whole piece of decimal digits within the type's range.
template <class Unsigned> std::optional<Unsigned> decimal(std::string_view piece) {
    if (piece.empty()) {
        return std::nullopt;
    }
    Unsigned value = 0;
    const char* end = piece.data() + piece.size();
    const auto [ptr, error] = std::from_chars(piece.data(), end, value, 10);
    if (error != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

constexpr const char* symbolicHotKeysDomain = "com.apple.symbolichotkeys";
constexpr const char* symbolicHotKeysKey = "AppleSymbolicHotKeys";
// 65535 in a symbolic hot key's parameters stands for "no key".
constexpr std::int64_t largestKeyCode = 65534;

} // namespace

std::optional<KeyCombo> KeyCombo::fromStorageValue(std::string_view text) {
    std::vector<std::string> pieces = Text::split(text, ":");
    std::erase_if(pieces, [](const std::string& piece) { return piece.empty(); });
    if (pieces.size() != 2) {
        return std::nullopt;
    }
    const auto code = decimal<std::uint16_t>(pieces[0]);
    const auto flags = decimal<std::uint64_t>(pieces[1]);
    if (!code || !flags) {
        return std::nullopt;
    }
    return KeyCombo(*code, *flags);
}

std::string KeyCombo::storageValue() const {
    return fmt::format("{}:{}", keyCode, modifiers);
}

std::optional<KeyCombo> KeyCombo::fromEvent(std::uint16_t keyCode, std::uint64_t modifierFlags) {
    const std::uint64_t flags = modifierFlags & ModifierFlag::combinationMask;
    constexpr std::uint64_t chordModifiers =
        ModifierFlag::command | ModifierFlag::option | ModifierFlag::control;
    if ((flags & chordModifiers) == 0 && !functionKeyNames().contains(keyCode)) {
        return std::nullopt;
    }
    return KeyCombo(keyCode, flags);
}

std::optional<KeyCombo> KeyCombo::fromEvent(const LocalKeyEvent& event) {
    return fromEvent(event.keyCode, event.modifierFlags);
}

std::string KeyCombo::displayString() const {
    std::string text;
    if (modifiers & ModifierFlag::control) {
        text += "⌃";
    }
    if (modifiers & ModifierFlag::option) {
        text += "⌥";
    }
    if (modifiers & ModifierFlag::shift) {
        text += "⇧";
    }
    if (modifiers & ModifierFlag::command) {
        text += "⌘";
    }
    text += keyName(keyCode);
    return text;
}

std::string KeyCombo::keyName(std::uint16_t keyCode) {
    if (auto it = specialKeyNames().find(keyCode); it != specialKeyNames().end()) {
        return it->second;
    }
    if (auto it = functionKeyNames().find(keyCode); it != functionKeyNames().end()) {
        return it->second;
    }
    if (auto character = layoutCharacter(keyCode)) {
        return *character;
    }
    if (auto name = platform().keyboardLayout().keyCapName(keyCode)) {
        return *name;
    }
    return fmt::format("Key {}", keyCode);
}

std::optional<std::string> KeyCombo::layoutCharacter(std::uint16_t keyCode) {
    auto characters = platform().keyboardLayout().characters(keyCode);
    if (!characters || characters->empty()) {
        return std::nullopt;
    }
    return Text::uppercased(*characters);
}

std::optional<std::string> KeyCombo::systemShortcutOwner() const {
    // Where there are no symbolic hot keys, their defaults would name a feature this desktop does not have.
    auto& tap = platform().eventTap();
    if (!tap.usesSymbolicHotKeys()) {
        return tap.shortcutOwner(keyCode, modifiers);
    }
    if (symbolicHotkey("64", KeyCombo(49, ModifierFlag::command)) == *this) {
        return std::string("Spotlight");
    }
    if (symbolicHotkey("65", KeyCombo(49, ModifierFlag::command | ModifierFlag::option)) == *this) {
        return std::string("Finder search");
    }
    return std::nullopt;
}

std::optional<KeyCombo> KeyCombo::symbolicHotkey(const std::string& identifier, KeyCombo fallback) {
    const auto hotKeys = platform().userDefaults().object(symbolicHotKeysDomain, symbolicHotKeysKey);
    if (!hotKeys || !hotKeys->isDictionary()) {
        return fallback;
    }
    const PropertyValue* entry = hotKeys->find(identifier);
    if (entry == nullptr || !entry->isDictionary()) {
        return fallback;
    }
    // A readable "switched off" wins over the fallback: nothing can clash with a disabled shortcut.
    const PropertyValue* enabled = entry->find("enabled");
    if (enabled == nullptr || enabled->asBool() != true) {
        return std::nullopt;
    }
    const PropertyValue* value = entry->find("value");
    if (value == nullptr || !value->isDictionary()) {
        return fallback;
    }
    const PropertyValue* parameters = value->find("parameters");
    if (parameters == nullptr || !parameters->isArray()) {
        return fallback;
    }
    const PropertyArray& list = *parameters->asArray();
    std::vector<std::int64_t> numbers;
    numbers.reserve(list.size());
    for (const PropertyValue& element : list) {
        const auto number = element.asInteger();
        if (!number) {
            return fallback;
        }
        numbers.push_back(*number);
    }
    if (numbers.size() < 3) {
        return fallback;
    }
    const std::int64_t code = numbers[1];
    const std::int64_t flags = numbers[2];
    if (code < 0 || code > largestKeyCode || flags < 0) {
        return fallback;
    }
    return KeyCombo(static_cast<std::uint16_t>(code), static_cast<std::uint64_t>(flags));
}

} // namespace velto
