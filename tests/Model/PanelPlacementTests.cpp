#include "Model/PanelPlacement.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace velto {
namespace {

using std::nullopt;
using std::optional;
using std::string;

TEST(PanelPlacement, DefaultIsCentredNearTheTop) {
    const PanelPlacement placement;
    EXPECT_EQ(placement.relativeCenterX, 0.5);
    EXPECT_EQ(placement.relativeTop, 0.22);
    EXPECT_EQ(placement.storageValue(), "0.5:0.22");
}

TEST(PanelPlacement, ParsesTheStoredText) {
    struct Case {
        string text;
        optional<PanelPlacement> expected;
    };
    const std::vector<Case> cases = {
        {"0.5:0.22", PanelPlacement{0.5, 0.22}},
        {"0.5::0.22", PanelPlacement{0.5, 0.22}},
        {":0.5:0.22", PanelPlacement{0.5, 0.22}},
        {"0.5:0.22:", PanelPlacement{0.5, 0.22}},
        {"1.5:-0.3", PanelPlacement{1.5, -0.3}},
        {"1:0", PanelPlacement{1, 0}},
        {"1e-3:2.5E1", PanelPlacement{0.001, 25}},
        {"+0.25:0.75", PanelPlacement{0.25, 0.75}},
        {"0.5", nullopt},
        {"0.5:0.22:0.1", nullopt},
        {"", nullopt},
        {":", nullopt},
        {"left:top", nullopt},
        {"0.5:x", nullopt},
        {"0.5:0.22x", nullopt},
        {" 0.5:0.22", nullopt},
        {"0.5:0.22 ", nullopt},
        {"inf:0.22", nullopt},
        {"0.5:-inf", nullopt},
        {"nan:0.22", nullopt},
        {"1e400:0.22", nullopt},
        {"++1:0.22", nullopt},
        {"+-1:0.22", nullopt},
        {"0,5:0,22", nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PanelPlacement::fromStorageValue(c.text), c.expected) << c.text;
    }
}

TEST(PanelPlacement, StoredTextIsShortestAndReadsBackExactly) {
    const std::vector<PanelPlacement> placements = {
        {0.5, 0.22}, {1.0 / 3.0, 2.0 / 3.0}, {1.5, -0.3}, {0.1 + 0.2, 1e-7}, {123456.789, -0.0}, {1, 0},
    };
    for (const auto& p : placements) {
        const string text = p.storageValue();
        const auto read = PanelPlacement::fromStorageValue(text);
        ASSERT_TRUE(read.has_value()) << text;
        EXPECT_EQ(*read, p) << text;
    }
    EXPECT_EQ((PanelPlacement{0.3, 0.4}).storageValue(), "0.3:0.4");
    EXPECT_EQ((PanelPlacement{1, 0}).storageValue(), "1:0");
}

TEST(PanelPlacement, OriginStaysInsideTheVisibleFrame) {
    struct Case {
        string name;
        PanelPlacement placement;
        Size panel;
        Rect frame;
        Point expected;
    };
    const Rect laptop{{0, 25}, {1440, 875}};
    const Rect rightScreen{{1440, -200}, {1920, 1080}};
    const std::vector<Case> cases = {
        {"default", {0.5, 0.22}, {660, 64}, laptop, {390, 643.5}},
        {"top left corner", {0, 0}, {660, 64}, laptop, {0, 836}},
        {"off the right and above the top", {1.5, -0.3}, {660, 64}, laptop, {780, 836}},
        {"below the bottom", {0.5, 2}, {660, 64}, laptop, {390, 25}},
        {"wider than the frame", {0.5, 0.22}, {2000, 64}, laptop, {0, 643.5}},
        {"taller than the frame", {0.5, 0.22}, {660, 1000}, laptop, {390, 25}},
        {"a screen to the right, below the primary", {0.25, 0.5}, {600, 100}, rightScreen, {1620, 240}},
    };
    for (const auto& c : cases) {
        const Point origin = c.placement.origin(c.panel, c.frame);
        EXPECT_DOUBLE_EQ(origin.x, c.expected.x) << c.name;
        EXPECT_DOUBLE_EQ(origin.y, c.expected.y) << c.name;
    }
}

} // namespace
} // namespace velto

namespace velto {
namespace {

TEST(PanelPlacementGuideTests, GuidesOfAPanelInAVisibleFrame) {
    auto guides = PanelPlacement::guideOrigins({660, 64}, Rect{{0, 25}, {1440, 875}});
    EXPECT_EQ(guides.x, (std::vector<double>{390}));
    EXPECT_EQ(guides.y, (std::vector<double>{179.75, 398.5, 617.25}));
}

TEST(PanelPlacementGuideTests, GuidesClampedTogetherCollapseIntoOne) {
    auto guides = PanelPlacement::guideOrigins({660, 64}, Rect{{0, 25}, {1440, 80}});
    EXPECT_EQ(guides.y, (std::vector<double>{25}));
    // A panel wider than the frame sits at its left edge.
    EXPECT_EQ(PanelPlacement::guideOrigins({2000, 64}, Rect{{0, 25}, {1440, 875}}).x,
              (std::vector<double>{0}));
}

TEST(PanelPlacementGuideTests, GuidesLessThanAPointApartAreOne) {
    // A frame 1.6 points high: the three tops at 1.2, 0.8 and 0.4 lie within a point of the lowest.
    auto guides = PanelPlacement::guideOrigins({10, 0}, Rect{{0, 0}, {10, 1.6}});
    EXPECT_EQ(guides.y.size(), 1u);
}

} // namespace
} // namespace velto
