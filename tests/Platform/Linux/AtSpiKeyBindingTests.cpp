#include "Platform/Linux/AtSpiKeyBinding.hpp"

#include "Index/MenuBarIndex.hpp"

#include <gtest/gtest.h>

namespace velto {
namespace {

// Each binding as the toolkits give it, and the glyphs the menu source shows for it.
TEST(AtSpiKeyBindingTest, BindingsBecomeTheGlyphsOfTheirShortcut) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"Ctrl+N", "⌃N"},
        {"Ctrl+Shift+E", "⌃⇧E"},
        {"Ctrl+Alt+Shift+K", "⌃⌥⇧K"},
        {"Meta+U", "⌘U"},
        {"Meta+Shift+n", "⇧⌘N"},
        {"F5", "F5"},
        {"Ctrl++", "⌃+"},
        {"Ctrl+Backspace", "⌃⌫"},
        {"Shift+Del", "⇧⌦"},
        {"Ctrl+N;Ctrl+M", "⌃N"},          // Qt: the first of several bindings
        {"Ctrl+K, Ctrl+C", std::nullopt}, // two chords: no one key
        {"Hyperspace+Q", std::nullopt},   // not a modifier Qt names
        {"", std::nullopt},
        // GTK: mnemonic; mnemonic path; shortcut.
        {"n;<Alt>f:n;<Primary>n", "⌃N"},
        {"s;<Alt>f:s;<Control><Shift>s", "⌃⇧S"},
        {"q;<Alt>f:q;<Super>q", "⌘Q"},
        {"d;<Alt>f:d;", std::nullopt}, // a mnemonic and no shortcut
        {";;<Control>Page_Down", "⌃⇟"},
        {";;<Control>plus", "⌃+"},
        {";;<Control", std::nullopt},
    };
    for (const auto& [binding, glyphs] : cases) {
        const auto shortcut = AtSpiKeyBinding::parse(binding);
        const auto shown =
            shortcut ? MenuBarIndex::shortcut(shortcut->key, shortcut->modifiers) : std::nullopt;
        EXPECT_EQ(shown, glyphs) << binding;
    }
}

} // namespace
} // namespace velto
