#include "Launcher/SwitcherStripLayout.hpp"

#include <algorithm>
#include <cmath>

namespace velto {

SwitcherStripLayout::SwitcherStripLayout(double side, double baseRadius)
    : iconSide(side), baseCornerRadius(baseRadius) {}

double SwitcherStripLayout::gap() const {
    return std::round(0.3 * iconSide);
}
double SwitcherStripLayout::horizontalPadding() const {
    return std::round(0.45 * iconSide);
}
double SwitcherStripLayout::verticalPadding() const {
    return std::round(0.3 * iconSide);
}
double SwitcherStripLayout::cornerRadius() const {
    return std::max(std::round(0.55 * iconSide), baseCornerRadius);
}
double SwitcherStripLayout::iconPadding() const {
    return std::round(0.3 * iconSide) / 2;
}
double SwitcherStripLayout::badgeFontSize() const {
    return std::max(std::round(0.3 * iconSide), 9.0);
}
double SwitcherStripLayout::badgeSide() const {
    return std::round(1.55 * badgeFontSize());
}

double SwitcherStripLayout::rowWidth(int count) const {
    const double n = std::max(count, 0);
    return 2 * horizontalPadding() + n * (iconSide + 2 * iconPadding()) + std::max(n - 1, 0.0) * gap();
}

double SwitcherStripLayout::rowHeight() const {
    return 2 * verticalPadding() + iconSide + 2 * iconPadding();
}

double SwitcherStripLayout::iconLeft(int index) const {
    return horizontalPadding() + index * (iconSide + 2 * iconPadding() + gap());
}

std::optional<double> SwitcherStripLayout::scrollOffset(int highlighted, int count, double width) const {
    if (fits(count, width) || highlighted < 0 || highlighted >= count) {
        return std::nullopt;
    }
    const double centre = iconLeft(highlighted) + (iconSide + 2 * iconPadding()) / 2;
    return std::clamp(centre - width / 2, 0.0, rowWidth(count) - width);
}

} // namespace velto
