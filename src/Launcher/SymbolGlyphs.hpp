#pragma once
// The one table from the symbol names that items, rows and panes declare to the glyphs of the icon font
// every window draws them with (the Material Design icon font), so a symbol looks the same wherever it
// appears. Any thread.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velto {

class SymbolGlyphs {
public:
    // The family the glyphs are drawn in.
    static constexpr const char* fontFamily = "Material Icons";

    // The glyph for a symbol name; a generic glyph for a name the table does not know.
    static char32_t glyph(std::string_view name);
    // The glyph as UTF-8 text.
    static std::string text(std::string_view name);
    // Whether the table names this symbol.
    static bool knows(std::string_view name);
    // Every (name, glyph) pair, in table order.
    static const std::vector<std::pair<std::string_view, char32_t>>& table();

    static constexpr char32_t fallback = 0xe5c3; // apps
};

} // namespace velto
