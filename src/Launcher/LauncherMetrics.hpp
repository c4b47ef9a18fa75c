#pragma once
// Every length the launcher draws, from the one font-size setting: each a fixed factor of the clamped font
// size taken to whole points (halves away from zero), so the whole launcher scales together. A plain
// value, recomputed at every read; any thread.

#include <algorithm>
#include <cmath>

namespace velto {

struct LauncherMetrics {
    static constexpr double minimumBase = 12;
    static constexpr double maximumBase = 24;

    // The font size, clamped; the point size of the search text.
    double base = 16;

    LauncherMetrics() = default;
    explicit LauncherMetrics(double fontSize) : base(std::clamp(fontSize, minimumBase, maximumBase)) {
        if (std::isnan(fontSize)) {
            base = 16;
        }
    }

    static double whole(double x) { return std::round(x); }

    double width() const { return std::clamp(whole(35 * base), 440.0, 820.0); }
    double cornerRadius() const { return std::max(14.0, whole(1.15 * base)); }
    double spacing() const { return whole(0.5 * base); }
    double itemSpacing() const { return whole(0.75 * base); }
    double searchPadding() const { return whole(1.25 * base); }
    double searchRowHeight() const { return std::max(38.0, whole(2.6 * base)); }
    double dragGlyphSize() const { return whole(0.95 * base); }
    double iconSide() const { return whole(1.9 * base); }
    double titleSize() const { return whole(0.875 * base); }
    double subtitleSize() const { return whole(0.7 * base); }
    double accessorySize() const { return whole(0.625 * base); }
    double symbolSize() const { return whole(1.2 * titleSize()); }
    double rowHeight() const {
        return whole(0.85 * base) +
               std::max(iconSide(), whole(1.3 * titleSize()) + whole(1.3 * subtitleSize()) + 1);
    }

    // Used where they are drawn, not taken to whole points.
    double dragHandleFrame() const { return 0.85 * iconSide(); }
    double textIconSize() const { return 0.72 * iconSide(); }
    double warningSymbolSize() const { return 0.8 * symbolSize(); }
    double dismissSymbolSize() const { return 0.75 * symbolSize(); }
    double halfCornerRadius() const { return 0.5 * cornerRadius(); }

    bool operator==(const LauncherMetrics& other) const { return base == other.base; }
};

} // namespace velto
