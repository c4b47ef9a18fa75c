#include "Platform/Linux/AtSpiKeyBinding.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>
#include <vector>

namespace velto::AtSpiKeyBinding {

namespace {

constexpr std::int64_t shift = 1;
constexpr std::int64_t alt = 2;
constexpr std::int64_t control = 4;
constexpr std::int64_t noSuper = 8;

// Named keys in Qt's and in X's spelling, compared without case.
constexpr std::array<std::pair<std::string_view, std::string_view>, 41> namedKeys{{
    {"Return", "↩"},       {"Enter", "↩"},      {"KP_Enter", "↩"},   {"Escape", "⎋"},
    {"Esc", "⎋"},          {"Tab", "⇥"},        {"Backspace", "⌫"},  {"Delete", "⌦"},
    {"Del", "⌦"},          {"Left", "←"},       {"Right", "→"},      {"Up", "↑"},
    {"Down", "↓"},         {"PgUp", "⇞"},       {"Page_Up", "⇞"},    {"Prior", "⇞"},
    {"PgDown", "⇟"},       {"Page_Down", "⇟"},  {"Next", "⇟"},       {"Home", "↖"},
    {"End", "↘"},          {"Space", "Space"},  {"plus", "+"},       {"minus", "-"},
    {"equal", "="},        {"comma", ","},      {"period", "."},     {"slash", "/"},
    {"backslash", "\\"},   {"semicolon", ";"},  {"apostrophe", "'"}, {"bracketleft", "["},
    {"bracketright", "]"}, {"grave", "`"},      {"question", "?"},   {"exclam", "!"},
    {"asterisk", "*"},     {"numbersign", "#"}, {"parenleft", "("},  {"parenright", ")"},
    {"underscore", "_"},
}};

bool sameWithoutCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// What a modifier name adds to the bits; none for a name that is no modifier. Super adds nothing: its
// absence is what sets a bit.
struct Modifier {
    std::int64_t bits = 0;
    bool super = false;
};

std::optional<Modifier> modifierNamed(std::string_view name) {
    for (auto spelling : {"Control", "Ctrl", "Primary"}) {
        if (sameWithoutCase(name, spelling)) {
            return Modifier{control, false};
        }
    }
    if (sameWithoutCase(name, "Shift")) {
        return Modifier{shift, false};
    }
    if (sameWithoutCase(name, "Alt") || sameWithoutCase(name, "Mod1")) {
        return Modifier{alt, false};
    }
    for (auto spelling : {"Super", "Meta", "Hyper", "Mod4"}) {
        if (sameWithoutCase(name, spelling)) {
            return Modifier{0, true};
        }
    }
    return std::nullopt;
}

std::optional<Shortcut> shortcutOf(std::string_view key, Modifier modifiers) {
    if (key.empty()) {
        return std::nullopt;
    }
    Shortcut shortcut{std::string(key), modifiers.bits | (modifiers.super ? 0 : noSuper)};
    for (const auto& [name, glyph] : namedKeys) {
        if (sameWithoutCase(key, name)) {
            shortcut.key = std::string(glyph);
            break;
        }
    }
    return shortcut;
}

void add(Modifier& into, const Modifier& modifier) {
    into.bits |= modifier.bits;
    into.super = into.super || modifier.super;
}

// "<Primary><Shift>e".
std::optional<Shortcut> parseAccelerator(std::string_view text) {
    Modifier modifiers;
    while (!text.empty() && text.front() == '<') {
        const auto end = text.find('>');
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        // X has more modifiers than the glyphs show; those are left out.
        if (auto modifier = modifierNamed(text.substr(1, end - 1))) {
            add(modifiers, *modifier);
        }
        text.remove_prefix(end + 1);
    }
    return shortcutOf(text, modifiers);
}

// "Ctrl+Shift+E", "Ctrl++".
std::optional<Shortcut> parsePortable(std::string_view text) {
    if (text.find(", ") != std::string_view::npos) {
        return std::nullopt; // several chords: no one key to show
    }
    auto parts = split(text, '+');
    std::string_view key = parts.back();
    parts.pop_back();
    if (key.empty() && !parts.empty() && parts.back().empty()) {
        key = "+"; // the plus key itself
        parts.pop_back();
    }
    Modifier modifiers;
    for (auto part : parts) {
        auto modifier = modifierNamed(part);
        if (!modifier) {
            return std::nullopt;
        }
        add(modifiers, *modifier);
    }
    return shortcutOf(key, modifiers);
}

} // namespace

std::optional<Shortcut> parse(std::string_view binding) {
    auto fields = split(binding, ';');
    // GTK's three fields end in the shortcut; Qt's list of bindings starts with the main one.
    auto text = trimmed(fields.size() == 3 ? fields[2] : fields[0]);
    if (text.empty()) {
        return std::nullopt;
    }
    if (text.find('<') != std::string_view::npos) {
        return parseAccelerator(text);
    }
    return parsePortable(text);
}

} // namespace velto::AtSpiKeyBinding
