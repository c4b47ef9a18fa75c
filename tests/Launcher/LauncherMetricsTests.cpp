#include "Launcher/LauncherMetrics.hpp"

#include <gtest/gtest.h>

namespace velto {
namespace {

struct Column {
    double fontSize;
    double base, width, cornerRadius, spacing, itemSpacing, searchPadding, searchRowHeight, dragGlyphSize,
        iconSide, titleSize, subtitleSize, accessorySize, symbolSize, rowHeight;
};

// Worked out by hand from the factors, rounding halves away from zero.
const Column columns[] = {
    {12, 12, 440, 14, 6, 9, 15, 38, 11, 23, 11, 8, 8, 13, 35},
    {13, 13, 455, 15, 7, 10, 16, 38, 12, 25, 11, 9, 8, 13, 38},
    {15, 15, 525, 17, 8, 11, 19, 39, 14, 29, 13, 11, 9, 16, 45},
    {16, 16, 560, 18, 8, 12, 20, 42, 15, 30, 14, 11, 10, 17, 47},
    {24, 24, 820, 28, 12, 18, 30, 62, 23, 46, 21, 17, 15, 25, 70},
    {11, 12, 440, 14, 6, 9, 15, 38, 11, 23, 11, 8, 8, 13, 35},
    {0, 12, 440, 14, 6, 9, 15, 38, 11, 23, 11, 8, 8, 13, 35},
    {30, 24, 820, 28, 12, 18, 30, 62, 23, 46, 21, 17, 15, 25, 70},
    {12.5, 12.5, 440, 14, 6, 9, 16, 38, 12, 24, 11, 9, 8, 13, 38},
};

TEST(LauncherMetricsTests, EveryMemberFollowsTheFontSizeTable) {
    for (const auto& c : columns) {
        SCOPED_TRACE(c.fontSize);
        LauncherMetrics m(c.fontSize);
        EXPECT_EQ(m.base, c.base);
        EXPECT_EQ(m.width(), c.width);
        EXPECT_EQ(m.cornerRadius(), c.cornerRadius);
        EXPECT_EQ(m.spacing(), c.spacing);
        EXPECT_EQ(m.itemSpacing(), c.itemSpacing);
        EXPECT_EQ(m.searchPadding(), c.searchPadding);
        EXPECT_EQ(m.searchRowHeight(), c.searchRowHeight);
        EXPECT_EQ(m.dragGlyphSize(), c.dragGlyphSize);
        EXPECT_EQ(m.iconSide(), c.iconSide);
        EXPECT_EQ(m.titleSize(), c.titleSize);
        EXPECT_EQ(m.subtitleSize(), c.subtitleSize);
        EXPECT_EQ(m.accessorySize(), c.accessorySize);
        EXPECT_EQ(m.symbolSize(), c.symbolSize);
        EXPECT_EQ(m.rowHeight(), c.rowHeight);
    }
}

TEST(LauncherMetricsTests, UnroundedLengthsAreFormedFromWholeMembers) {
    LauncherMetrics m(12);
    EXPECT_DOUBLE_EQ(m.dragHandleFrame(), 19.55);
    EXPECT_DOUBLE_EQ(m.textIconSize(), 16.56);
    EXPECT_DOUBLE_EQ(m.warningSymbolSize(), 10.4);
    EXPECT_DOUBLE_EQ(m.dismissSymbolSize(), 9.75);
    EXPECT_DOUBLE_EQ(m.halfCornerRadius(), 7);
}

TEST(LauncherMetricsTests, WidthBandsEndWhereTheRoundedProductCrossesTheBounds) {
    // r(35 x 23.42) = r(819.7) = 820; r(35 x 23.4) = r(819) = 819.
    EXPECT_EQ(LauncherMetrics(23.42).width(), 820);
    EXPECT_EQ(LauncherMetrics(23.4).width(), 819);
    // r(35 x 12.58) = r(440.3) = 440, raised or not; r(35 x 12.6) = 441.
    EXPECT_EQ(LauncherMetrics(12.58).width(), 440);
    EXPECT_EQ(LauncherMetrics(12.6).width(), 441);
}

TEST(LauncherMetricsTests, EqualityComparesTheClampedBase) {
    EXPECT_EQ(LauncherMetrics(11), LauncherMetrics(12));
    EXPECT_FALSE(LauncherMetrics(16) == LauncherMetrics(16.5));
    EXPECT_EQ(LauncherMetrics(30), LauncherMetrics(24));
}

} // namespace
} // namespace velto
