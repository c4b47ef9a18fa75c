#pragma once
// The two fonts the launcher's widgets draw in, sized in whole pixels from the launcher's metrics: the
// system font in a weight, and the icon font of the symbols. Main thread only.

#include "Launcher/SymbolGlyphs.hpp"

#include <QFont>

#include <algorithm>
#include <cmath>

namespace velto::LauncherFonts {

inline QFont text(double size, QFont::Weight weight = QFont::Normal) {
    QFont font;
    font.setPixelSize(std::max(int(std::lround(size)), 1));
    font.setWeight(weight);
    return font;
}

inline QFont symbols(double size) {
    QFont font(QString::fromLatin1(SymbolGlyphs::fontFamily));
    font.setPixelSize(std::max(int(std::lround(size)), 1));
    return font;
}

} // namespace velto::LauncherFonts
