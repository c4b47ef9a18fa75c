// The strip's sizes from its icon side, and when its row scrolls and how far.

#include "Launcher/SwitcherStripLayout.hpp"

#include <gtest/gtest.h>

namespace velto {
namespace {

TEST(SwitcherStripLayoutTests, SizesFollowTheIconSide) {
    SwitcherStripLayout at26(26, 0);
    EXPECT_EQ(at26.gap(), 8);
    EXPECT_EQ(at26.horizontalPadding(), 12);
    EXPECT_EQ(at26.verticalPadding(), 8);
    EXPECT_EQ(at26.cornerRadius(), 14);
    EXPECT_EQ(at26.iconPadding(), 4);
    EXPECT_EQ(at26.highlightRadius(), 7);
    EXPECT_EQ(at26.badgeFontSize(), 9);
    EXPECT_EQ(at26.badgeSide(), 14);
    EXPECT_DOUBLE_EQ(at26.badgeOffset(), 4.2);
    // The launcher's corner radius is the floor; the padding around an icon keeps its half point.
    SwitcherStripLayout at35(35, 18);
    EXPECT_EQ(at35.cornerRadius(), 19);
    EXPECT_EQ(at35.iconPadding(), 5.5);
    EXPECT_EQ(at35.badgeFontSize(), 11);
    EXPECT_EQ(at35.badgeSide(), 17);
    EXPECT_EQ(SwitcherStripLayout(26, 20).cornerRadius(), 20);
    EXPECT_EQ(SwitcherStripLayout(20, 0).badgeFontSize(), 9);
}

TEST(SwitcherStripLayoutTests, TheCurrentApplicationIsDimmedUnlessHighlighted) {
    EXPECT_EQ(SwitcherStripLayout::opacity(true, false), 0.45);
    EXPECT_EQ(SwitcherStripLayout::opacity(true, true), 1);
    EXPECT_EQ(SwitcherStripLayout::opacity(false, false), 1);
}

TEST(SwitcherStripLayoutTests, AWideRowScrollsItsHighlightToTheMiddle) {
    SwitcherStripLayout layout(26, 0);
    // Each icon takes 34 with its padding, 8 between, 12 at each end.
    EXPECT_EQ(layout.rowWidth(0), 24);
    EXPECT_EQ(layout.rowWidth(3), 24 + 3 * 34 + 2 * 8);
    EXPECT_TRUE(layout.fits(3, 142));
    EXPECT_FALSE(layout.fits(3, 141));
    EXPECT_EQ(layout.scrollOffset(1, 3, 142), std::nullopt);
    // Twenty icons in 300: 24 + 20 × 34 + 19 × 8 = 856 wide, scrolling up to 556.
    EXPECT_EQ(layout.scrollOffset(0, 20, 300), 0);
    EXPECT_EQ(layout.scrollOffset(10, 20, 300), 12 + 10 * 42 + 17 - 150);
    EXPECT_EQ(layout.scrollOffset(19, 20, 300), 556);
    EXPECT_EQ(layout.scrollOffset(20, 20, 300), std::nullopt);
    EXPECT_EQ(layout.scrollOffset(-1, 20, 300), std::nullopt);
}

} // namespace
} // namespace velto
