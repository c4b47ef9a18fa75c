#pragma once
// The key binding an AT-SPI2 menu item gives for its first action, as the character and modifier bits the
// menu source turns into glyphs. Qt answers its portable text ("Ctrl+Shift+E"); GTK answers three fields
// ("e;<Alt>f:e;<Primary><Shift>e": the mnemonic, the mnemonic path, the shortcut) of which only the last
// is a shortcut. Control, Alt and Shift are the glyphs' ⌃ ⌥ ⇧; Super (Meta) is ⌘, so a binding without it
// carries the "no Command key" bit. Stateless; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velto::AtSpiKeyBinding {

struct Shortcut {
    // The key: its character, or the glyph of a named key (⌫, ↩, ←), or its name (F5).
    std::string key;
    // 1 Shift, 2 Alt, 4 Control, 8 no Super.
    std::int64_t modifiers = 0;
    bool operator==(const Shortcut&) const = default;
};

// None for an empty binding, a mnemonic alone, or a sequence of several chords.
std::optional<Shortcut> parse(std::string_view binding);

} // namespace velto::AtSpiKeyBinding
