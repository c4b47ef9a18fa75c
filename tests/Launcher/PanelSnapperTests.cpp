#include "Launcher/PanelSnapper.hpp"

#include <gtest/gtest.h>

namespace velto {
namespace {

constexpr std::int64_t second = 1'000'000'000;

PanelPlacement::Guides xGuides(std::vector<double> x) {
    return PanelPlacement::Guides{std::move(x), {}};
}

TEST(PanelSnapperTests, EngagesHoldsForTheHoldAndReleases) {
    PanelSnapper snapper;
    auto guides = xGuides({390});
    std::int64_t t = 5 * second;
    EXPECT_EQ(snapper.resolve({400, 0}, guides, t).x, 390);
    EXPECT_EQ(snapper.horizontal.guide, 390);
    // 40 past the guide: held, and the hold starts.
    EXPECT_EQ(snapper.resolve({430, 0}, guides, t).x, 390);
    EXPECT_EQ(snapper.horizontal.outsideSince, t);
    EXPECT_EQ(snapper.resolve({430, 0}, guides, t + 849'000'000).x, 390);
    EXPECT_EQ(snapper.resolve({430, 0}, guides, t + 850'000'000).x, 430);
    EXPECT_FALSE(snapper.horizontal.guide);
}

TEST(PanelSnapperTests, ComingBackInsideEndsTheHold) {
    PanelSnapper snapper;
    auto guides = xGuides({390});
    snapper.resolve({390, 0}, guides, 0);
    snapper.resolve({430, 0}, guides, 0);
    EXPECT_EQ(snapper.resolve({400, 0}, guides, second / 2).x, 390);
    EXPECT_FALSE(snapper.horizontal.outsideSince);
    // A new excursion starts a new hold.
    EXPECT_EQ(snapper.resolve({430, 0}, guides, second).x, 390);
    EXPECT_EQ(snapper.resolve({430, 0}, guides, second + second / 2).x, 390);
}

TEST(PanelSnapperTests, BoundariesOfEngageAndBreakaway) {
    struct Case {
        double engagedAt;
        double then;
        double expected;
    };
    const Case cases[] = {
        {390, 470, 470}, // more than 72 away: released at once
        {390, 462, 390}, // exactly 72: still held
        {390, 461, 390},
    };
    for (const auto& c : cases) {
        PanelSnapper snapper;
        auto guides = xGuides({390});
        snapper.resolve({c.engagedAt, 0}, guides, 0);
        EXPECT_EQ(snapper.resolve({c.then, 0}, guides, 0).x, c.expected) << c.then;
    }
    PanelSnapper snapper;
    EXPECT_EQ(snapper.resolve({414, 0}, xGuides({390}), 0).x, 390); // exactly 24 engages
    PanelSnapper far;
    EXPECT_EQ(far.resolve({414.5, 0}, xGuides({390}), 0).x, 414.5);
}

TEST(PanelSnapperTests, EqualDistancesPickTheLowerGuide) {
    PanelSnapper snapper;
    EXPECT_EQ(snapper.resolve({0, 120}, {{}, {100, 140}}, 0).y, 100);
    EXPECT_EQ(snapper.vertical.guide, 100);
}

TEST(PanelSnapperTests, AReleasedAxisMayEngageAnotherGuideInTheSameCall) {
    PanelSnapper snapper;
    PanelPlacement::Guides guides{{}, {100, 200}};
    snapper.resolve({0, 100}, guides, 0);
    EXPECT_EQ(snapper.resolve({0, 190}, guides, 0).y, 200);
    EXPECT_EQ(snapper.vertical.guide, 200);
}

TEST(PanelSnapperTests, NoGuidesLeavesTheCoordinateFree) {
    PanelSnapper snapper;
    EXPECT_EQ(snapper.resolve({12, 34}, {}, 0), (Point{12, 34}));
    EXPECT_FALSE(snapper.isSnapped());
}

} // namespace
} // namespace velto
