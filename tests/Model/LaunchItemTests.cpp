#include "Model/LaunchItem.hpp"

#include "Platform/Sim/SimPlatform.hpp"
#include "Search/SearchEngine.hpp"
#include "Search/UsageStore.hpp"

#include <gtest/gtest.h>

#include <unordered_set>
#include <vector>

namespace velto {
namespace {

using Kind = LaunchItem::Kind;

LaunchItem item(std::string id, std::string title, Kind kind = Kind::command,
                std::vector<std::string> keywords = {}, LaunchItem::Action run = nullptr) {
    return LaunchItem{
        std::move(id),       std::move(title), std::nullopt, kind,         LaunchItem::Icon::symbol("gear"),
        std::move(keywords), std::nullopt,     false,        std::nullopt, std::move(run)};
}

TEST(LaunchItem, ItemsWithTheSameIdAreTheSameItem) {
    int runs = 0;
    const LaunchItem a = item("app:/Applications/Notes.app", "Notes", Kind::application);
    LaunchItem b = item("app:/Applications/Notes.app", "Other Title", Kind::script, {"k"}, [&] { ++runs; });
    b.subtitle = "changed";
    b.icon = LaunchItem::Icon::text("😀");
    b.isEphemeral = true;
    b.revealURL = "/tmp/x";
    b.accessory = "Script";
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<LaunchItem>{}(a), std::hash<LaunchItem>{}(b));
    EXPECT_EQ(std::hash<LaunchItem>{}(a), std::hash<std::string>{}(a.id));
    const std::unordered_set<LaunchItem> set{a, b};
    EXPECT_EQ(set.size(), 1u);

    // Ids are compared as text: no case or normalization folding.
    EXPECT_FALSE(item("app:a", "A") == item("app:A", "A"));
    EXPECT_FALSE(item("glyph:\u00E9", "e") == item("glyph:e\u0301", "e"));
    EXPECT_EQ(runs, 0);
}

TEST(LaunchItem, ListsAreEqualWhenTheirIdsAreEqualInOrder) {
    const std::vector<LaunchItem> list = {item("a", "A"), item("b", "B")};
    const std::vector<LaunchItem> sameIds = {item("a", "other", Kind::url), item("b", "other", Kind::window)};
    const std::vector<LaunchItem> otherOrder = {item("b", "B"), item("a", "A")};
    const std::vector<LaunchItem> shorter = {item("a", "A")};
    EXPECT_EQ(list, sameIds);
    EXPECT_NE(list, otherOrder);
    EXPECT_NE(list, shorter);
}

TEST(LaunchItem, AResultIsIdentifiedByItsItem) {
    const SearchResult result{item("cmd:sleep", "Sleep"), 12.5, {0}};
    EXPECT_EQ(result.id(), "cmd:sleep");
}

TEST(LaunchItem, AResultMatchedOnlyThroughAKeywordHighlightsNothing) {
    SimPlatform sim;
    const UsageStore usage(sim.userDefaults());
    const std::vector<LaunchItem> catalogue = {
        item("pane:display", "Displays", Kind::command, {"monitor"}),
        item("cmd:lock", "Lock Screen", Kind::command, {"screensaver"})};
    const auto rows = SearchEngine::results("monitor", catalogue, {}, usage, 10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id(), "pane:display");
    EXPECT_TRUE(rows[0].titleMatches.empty());

    // "scrsav" is no subsequence of the title, only of the keyword.
    const auto keywordOnly = SearchEngine::results("scrsav", catalogue, {}, usage, 10);
    ASSERT_EQ(keywordOnly.size(), 1u);
    EXPECT_TRUE(keywordOnly[0].titleMatches.empty());

    const auto onTitle = SearchEngine::results("lock", catalogue, {}, usage, 10);
    ASSERT_EQ(onTitle.size(), 1u);
    EXPECT_EQ(onTitle[0].titleMatches, (std::vector<int>{0, 1, 2, 3}));
}

} // namespace
} // namespace velto
