// The strip of running applications on Qt's offscreen platform: its badges, dimming, scrolling and clicks,
// and what choosing an icon above the launcher does.

#include "QtApplication.hpp"

#include "Platform/Sim/SimPlatform.hpp"
#include "UI/IconCache.hpp"
#include "UI/PanelSurface.hpp"
#include "UI/SwitcherStrip.hpp"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velto {
namespace {

RunningApp app(int instance, std::optional<std::string> bundlePath = std::nullopt) {
    auto made = std::make_shared<RunningApplication>();
    made->instance = std::uint64_t(instance);
    made->processIdentifier = 100 + instance;
    made->localizedName = "App " + std::to_string(instance);
    made->bundlePath = std::move(bundlePath);
    return made;
}

std::vector<RunningApp> apps(int count) {
    std::vector<RunningApp> list;
    for (int i = 0; i < count; ++i) {
        list.push_back(app(i + 1));
    }
    return list;
}

class SwitcherStripTests : public ::testing::Test {
protected:
    // First, so that the application exists before the widgets below are made.
    QApplication& application = qtApplication();
    IconCache icons;
    SwitcherStrip strip{icons};
};

TEST_F(SwitcherStripTests, TheFirstNineOthersAreNumberedAndTheCurrentOneIsNot) {
    SwitcherStrip::State state;
    state.apps = apps(11);
    state.current = state.apps.back();
    strip.setState(state);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(strip.badgeNumber(i), i + 1) << i;
    }
    EXPECT_EQ(strip.badgeNumber(9), std::nullopt);
    EXPECT_EQ(strip.badgeNumber(10), std::nullopt);
    // The current application first: the numbers start at 2.
    state.current = state.apps.front();
    strip.setState(state);
    EXPECT_EQ(strip.badgeNumber(0), std::nullopt);
    EXPECT_EQ(strip.badgeNumber(1), 2);
    EXPECT_TRUE(strip.badgeRect(0).isEmpty());
}

TEST_F(SwitcherStripTests, TheBadgeStraddlesTheIconsTopTrailingCorner) {
    SwitcherStrip::State state;
    state.apps = apps(2);
    state.width = 560;
    strip.setState(state);
    // A 68-wide row (12 + 34 + 8 + 34 + 12 = 100) centred in 560 starts at 230; the first icon at 242 + 4.
    EXPECT_DOUBLE_EQ(strip.iconRect(0).left(), 242);
    const QRectF badge = strip.badgeRect(0);
    EXPECT_DOUBLE_EQ(badge.width(), 14);
    EXPECT_DOUBLE_EQ(badge.center().x(), 246 + 26 + 4.2);
    EXPECT_DOUBLE_EQ(badge.center().y(), 8 + 4 - 4.2);
    EXPECT_EQ(strip.height(), 8 + 34 + 8);
    // The surface wraps the row alone.
    EXPECT_EQ(strip.surface()->geometry(), QRect(230, 0, 100, 50));
}

TEST_F(SwitcherStripTests, AWideRowScrollsItsHighlightIntoTheMiddle) {
    SwitcherStrip::State state;
    state.apps = apps(20);
    state.width = 300;
    strip.setState(state);
    EXPECT_TRUE(strip.isScrolling());
    EXPECT_EQ(strip.scrollOffset(), 0);
    state.highlighted = 10;
    strip.setState(state);
    EXPECT_DOUBLE_EQ(strip.scrollOffset(), 12 + 10 * 42 + 17 - 150);
    EXPECT_DOUBLE_EQ(strip.iconRect(10).center().x(), 150);
    // An index beyond the list leaves the row where it is.
    state.highlighted = 25;
    strip.setState(state);
    EXPECT_DOUBLE_EQ(strip.scrollOffset(), 299);
    // Without a background the scrolling row still has no surface behind it.
    state.showsBackground = false;
    strip.setState(state);
    EXPECT_FALSE(strip.surface()->isVisibleTo(&strip));
}

TEST_F(SwitcherStripTests, AClickChoosesTheIconUnderThePointer) {
    SwitcherStrip::State state;
    state.apps = apps(3);
    strip.setState(state);
    RunningApp chosen;
    strip.onSelect = [&](const RunningApp& picked) { chosen = picked; };
    QTest::mouseClick(&strip, Qt::LeftButton, Qt::NoModifier, strip.iconRect(2).center().toPoint());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->instance, 3u);
}

} // namespace
} // namespace velto
