#include "Commands/VeltoCommands.hpp"

#include <gtest/gtest.h>

using namespace velto;

TEST(VeltoCommandsTest, TheTwoItems) {
    int checks = 0;
    int changelogs = 0;
    auto items = VeltoCommands::items([&] { ++checks; }, [&] { ++changelogs; });
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, "cmd:velto-update");
    EXPECT_EQ(items[0].title, "Check for Updates");
    EXPECT_EQ(items[0].subtitle, std::optional<std::string>("See if a newer Velto is available"));
    EXPECT_EQ(items[0].icon.value, "arrow.down.circle");
    EXPECT_EQ(items[0].keywords, (std::vector<std::string>{"velto", "velto update", "update", "upgrade"}));
    EXPECT_EQ(items[1].id, "cmd:velto-changelog");
    EXPECT_EQ(items[1].title, "What's New in Velto");
    EXPECT_EQ(items[1].subtitle, std::optional<std::string>("Release notes for recent versions"));
    EXPECT_EQ(items[1].icon.value, "list.bullet.rectangle");
    EXPECT_EQ(items[1].keywords, (std::vector<std::string>{"velto", "velto changelog", "changelog",
                                                           "release notes", "whats new", "news"}));
    for (const auto& item : items) {
        EXPECT_EQ(item.kind, LaunchItem::Kind::command);
        EXPECT_EQ(item.icon.type, LaunchItem::Icon::Type::symbol);
        EXPECT_EQ(item.accessory, std::optional<std::string>("Velto"));
        EXPECT_FALSE(item.isEphemeral);
        EXPECT_FALSE(item.revealURL);
    }
    items[0].run();
    items[1].run();
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(changelogs, 1);
}

TEST(VeltoCommandsTest, RunningWithoutActionsDoesNothingAndIdsAreStable) {
    auto first = VeltoCommands::items({}, {});
    first[0].run();
    first[1].run();
    auto second = VeltoCommands::items({}, {});
    EXPECT_EQ(first, second);
}
