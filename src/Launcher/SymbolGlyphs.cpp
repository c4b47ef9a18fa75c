#include "Launcher/SymbolGlyphs.hpp"

#include "Base/Text.hpp"

namespace velto {

const std::vector<std::pair<std::string_view, char32_t>>& SymbolGlyphs::table() {
    // Symbol name → the icon font's code point (its glyph's name in the comment).
    static const std::vector<std::pair<std::string_view, char32_t>> entries{
        {"magnifyingglass", 0xe8b6},                    // search
        {"gearshape", 0xe8b8},                          // settings
        {"globe", 0xe894},                              // language
        {"link", 0xe157},                               // link
        {"macwindow", 0xe069},                          // web_asset
        {"list.bullet.rectangle", 0xe0ee},              // list_alt
        {"filemenu.and.selection", 0xe5d2},             // menu
        {"equal.square", 0xea5f},                       // calculate
        {"arrow.up.right.square", 0xe89e},              // open_in_new
        {"arrow.down.circle", 0xf090},                  // download
        {"xmark.circle", 0xe5c9},                       // cancel
        {"xmark.circle.fill", 0xe5c9},                  // cancel
        {"exclamationmark.triangle.fill", 0xe002},      // warning
        {"checkmark.circle.fill", 0xe86c},              // check_circle
        {"square.stack.3d.down.right.fill", 0xe53b},    // layers
        {"terminal.fill", 0xeb8e},                      // terminal
        {"app.dashed", 0xe5c3},                         // apps
        {"display", 0xe30c},                            // desktop_windows
        {"moon.zzz.fill", 0xef44},                      // bedtime
        {"lock.fill", 0xe897},                          // lock
        {"sparkles.tv", 0xe333},                        // tv
        {"rectangle.portrait.and.arrow.right", 0xe9ba}, // logout
        {"arrow.clockwise.circle", 0xf053},             // restart_alt
        {"power", 0xe8ac},                              // power_settings_new
        {"circle.lefthalf.filled", 0xeb37},             // contrast
        {"sun.haze.fill", 0xe430},                      // wb_sunny
        {"wifi", 0xe63e},                               // wifi
        {"wave.3.right", 0xe1a7},                       // bluetooth
        {"speaker.slash.fill", 0xe04f},                 // volume_off
        {"speaker.wave.1.fill", 0xe04d},                // volume_down
        {"speaker.wave.2.fill", 0xe050},                // volume_up
        {"speaker.wave.3.fill", 0xe050},                // volume_up
        {"trash.fill", 0xe872},                         // delete
        {"eject.fill", 0xe8fb},                         // eject
        {"eye.fill", 0xe8f4},                           // visibility
        {"dock.rectangle", 0xe30e},                     // dock
        {"network", 0xe894},                            // language
        {"arrow.left.arrow.right", 0xe915},             // compare_arrows
        {"airpods.max", 0xf01f},                        // headphones
        {"homepod.fill", 0xe32d},                       // speaker
        {"tv.fill", 0xe333},                            // tv
        {"folder", 0xe2c7},                             // folder
        {"plus", 0xe145},                               // add
        {"minus.circle.fill", 0xe15c},                  // remove_circle
        {"arrow.triangle.2.circlepath", 0xe627},        // sync
        {"paintpalette", 0xe40a},                       // palette
        {"square.stack.3d.up", 0xe53b},                 // layers
        {"exclamationmark.circle", 0xe001},             // error_outline
        {"exclamationmark.circle.fill", 0xe000},        // error
        {"checkmark.circle.fill", 0xe86c},              // check_circle
        {"app.fill", 0xe5c3},                           // apps
    };
    return entries;
}

char32_t SymbolGlyphs::glyph(std::string_view name) {
    for (const auto& [entry, code] : table()) {
        if (entry == name) {
            return code;
        }
    }
    return fallback;
}

std::string SymbolGlyphs::text(std::string_view name) {
    return Text::fromCodePoint(glyph(name));
}

bool SymbolGlyphs::knows(std::string_view name) {
    for (const auto& entry : table()) {
        if (entry.first == name) {
            return true;
        }
    }
    return false;
}

} // namespace velto
