#include "Model/CommandTabPosition.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velto {
namespace {

TEST(CommandTabPosition, RawValuesAreTheCaseNames) {
    const std::vector<std::string> names = {"withLauncher", "top", "center", "bottom"};
    ASSERT_EQ(commandTabPositionCases.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(rawValue(commandTabPositionCases[i]), names[i]);
        EXPECT_EQ(commandTabPositionFromRawValue(names[i]), commandTabPositionCases[i]);
    }
    EXPECT_EQ(commandTabPositionFromRawValue("Top"), std::nullopt);
    EXPECT_EQ(commandTabPositionFromRawValue(""), std::nullopt);
}

TEST(CommandTabPosition, OriginByPosition) {
    struct Case {
        CommandTabPosition position;
        PanelPlacement launcher;
        Size panel;
        Point expected;
    };
    const Rect frame{{0, 25}, {1440, 875}};
    const std::vector<Case> cases = {
        // 12 % of 875 is 105.
        {CommandTabPosition::top, {}, {600, 100}, {420, 695}},
        {CommandTabPosition::center, {}, {600, 100}, {420, 412.5}},
        {CommandTabPosition::bottom, {}, {600, 100}, {420, 130}},
        // Following the launcher takes both coordinates of its placement.
        {CommandTabPosition::withLauncher, {}, {600, 100}, {420, 607.5}},
        {CommandTabPosition::withLauncher, {0.1, 0.5}, {600, 100}, {0, 362.5}},
        {CommandTabPosition::withLauncher, {1.5, -0.3}, {600, 100}, {840, 800}},
        // Larger than the frame: at its left or bottom edge.
        {CommandTabPosition::top, {}, {2000, 100}, {0, 695}},
        {CommandTabPosition::center, {}, {600, 1000}, {420, 25}},
        {CommandTabPosition::bottom, {}, {600, 1000}, {420, 25}},
    };
    for (const auto& c : cases) {
        const Point origin = velto::origin(c.position, c.panel, frame, c.launcher);
        EXPECT_DOUBLE_EQ(origin.x, c.expected.x) << rawValue(c.position);
        EXPECT_DOUBLE_EQ(origin.y, c.expected.y) << rawValue(c.position);
    }
}

} // namespace
} // namespace velto
