#include "Search/QueryHistory.hpp"

#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velto {
namespace {

using Entries = std::vector<std::string>;

PropertyValue stored(const Entries& entries) {
    PropertyArray array;
    for (const auto& entry : entries) {
        array.emplace_back(entry);
    }
    return array;
}

class QueryHistoryTest : public ::testing::Test {
protected:
    SimUserDefaults& defaults() { return sim.userDefaults(); }

    SimPlatform sim;
};

struct RecordCase {
    Entries before;
    std::string query;
    Entries after;
};

TEST_F(QueryHistoryTest, PutsTheQueryAsTypedInFrontWithoutRepeats) {
    const std::vector<RecordCase> cases = {
        {{}, "abc", {"abc"}},
        {{"x", "abc", "y"}, "abc", {"abc", "x", "y"}},
        {{"x", "abc", "y"}, "abc ", {"abc ", "x", "abc", "y"}},
        {{"abc", "x"}, "abc", {"abc", "x"}},
        {{"x"}, "ABC", {"ABC", "x"}},
        {{"x"}, "\n", {"\n", "x"}}, // line breaks are not trimmed: not blank
    };
    for (const auto& c : cases) {
        SimPlatform fresh;
        fresh.userDefaults().set(QueryHistory::historyKey, stored(c.before));
        QueryHistory history(fresh.userDefaults());
        history.record(c.query);
        EXPECT_EQ(history.entries(), c.after) << c.query;
        EXPECT_EQ(fresh.userDefaults().storedValue(QueryHistory::historyKey), stored(c.after)) << c.query;
    }
}

TEST_F(QueryHistoryTest, RecordingAnEntryAgainWithATrailingSpaceKeepsBoth) {
    defaults().set(QueryHistory::historyKey, stored({"x", "abc", "y"}));
    QueryHistory history(defaults());
    history.record("abc");
    history.record("abc ");
    EXPECT_EQ(history.entries(), (Entries{"abc ", "abc", "x", "y"}));
}

TEST_F(QueryHistoryTest, KeepsTheNewestFifty) {
    QueryHistory history(defaults());
    for (int i = 0; i < 51; ++i) {
        history.record("q" + std::to_string(i));
    }
    ASSERT_EQ(history.entries().size(), 50u);
    EXPECT_EQ(history.entries().front(), "q50");
    EXPECT_EQ(history.entries().back(), "q1");
    EXPECT_EQ(defaults().storedValue(QueryHistory::historyKey)->asArray()->size(), 50u);
}

TEST_F(QueryHistoryTest, ABlankQueryChangesAndWritesNothing) {
    QueryHistory history(defaults());
    history.record("a");
    const std::size_t writes = defaults().writeCount();
    for (const char* blank : {"", " ", "\t \u3000"}) {
        history.record(blank);
    }
    EXPECT_EQ(history.entries(), (Entries{"a"}));
    EXPECT_EQ(defaults().writeCount(), writes);
}

TEST_F(QueryHistoryTest, LoadsOnlyAnArrayOfTexts) {
    const std::vector<std::optional<PropertyValue>> unreadable = {
        std::nullopt,
        PropertyValue("abc"),
        PropertyArray{PropertyValue("a"), PropertyValue(3)},
        PropertyDictionary{{"a", "b"}},
    };
    for (const auto& value : unreadable) {
        SimPlatform fresh;
        if (value) {
            fresh.userDefaults().set(QueryHistory::historyKey, *value);
        }
        const std::size_t writes = fresh.userDefaults().writeCount();
        const QueryHistory history(fresh.userDefaults());
        EXPECT_TRUE(history.entries().empty());
        // Left as stored until the next query is recorded.
        EXPECT_EQ(fresh.userDefaults().writeCount(), writes);
        EXPECT_EQ(fresh.userDefaults().storedValue(QueryHistory::historyKey), value);
    }
    defaults().set(QueryHistory::historyKey, stored({"b", "a"}));
    EXPECT_EQ(QueryHistory(defaults()).entries(), (Entries{"b", "a"}));
}

TEST_F(QueryHistoryTest, AnOverlongStoredHistoryReadsAsItsNewestFifty) {
    Entries many;
    for (int i = 0; i < 60; ++i) {
        many.push_back("q" + std::to_string(i));
    }
    defaults().set(QueryHistory::historyKey, stored(many));
    QueryHistory history(defaults());
    ASSERT_EQ(history.entries().size(), 50u);
    EXPECT_EQ(history.entries().back(), "q49");
    history.record("new");
    EXPECT_EQ(history.entries().size(), 50u);
    EXPECT_EQ(history.entries().front(), "new");
}

TEST_F(QueryHistoryTest, ClearingStoresAnEmptyArray) {
    QueryHistory history(defaults());
    history.record("a");
    history.clear();
    EXPECT_TRUE(history.entries().empty());
    EXPECT_EQ(defaults().storedValue(QueryHistory::historyKey), PropertyValue(PropertyArray{}));
    EXPECT_TRUE(QueryHistory(defaults()).entries().empty());
}

} // namespace
} // namespace velto
