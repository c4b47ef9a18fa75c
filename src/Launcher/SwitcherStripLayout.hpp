#pragma once
// The sizes of the strip of running-application icons, all from the icon side (whole points, halves away
// from zero, except where a length is used unrounded), and the rule that decides whether the row fits the
// strip or scrolls sideways with the highlighted icon brought to the middle. Shared by the strip above the
// launcher and the Command-Tab overlay. Any thread: a plain value.

#include <optional>

namespace velto {

struct SwitcherStripLayout {
    double iconSide = 26;
    double baseCornerRadius = 0;

    SwitcherStripLayout(double side, double baseRadius);

    double gap() const;
    double horizontalPadding() const;
    double verticalPadding() const;
    double cornerRadius() const;
    // Around each icon; half the whole-point gap, not rounded again.
    double iconPadding() const;
    double highlightRadius() const { return cornerRadius() / 2; }
    double badgeFontSize() const;
    double badgeSide() const;
    // How far the badge moves right and up from the icon's top-trailing corner.
    double badgeOffset() const { return 0.3 * badgeSide(); }
    // The opacity of an icon: the application the user came from is dimmed unless it is highlighted.
    static double opacity(bool isCurrent, bool isHighlighted) {
        return isCurrent && !isHighlighted ? 0.45 : 1;
    }

    // The row's width and height with its padding, for this many icons.
    double rowWidth(int count) const;
    double rowHeight() const;
    bool fits(int count, double width) const { return rowWidth(count) <= width; }
    // The left edge of an icon's padded square within the row.
    double iconLeft(int index) const;
    // Where a scrolling row is scrolled so the highlighted icon stands in the middle of `width`, as far as
    // the row scrolls; none when the row fits or the index lies outside it.
    std::optional<double> scrollOffset(int highlighted, int count, double width) const;
};

} // namespace velto
