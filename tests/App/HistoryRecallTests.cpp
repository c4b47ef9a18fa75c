#include "App/HistoryRecall.hpp"

#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

using namespace velto;

namespace {

using Step = HistoryRecall::Step;

class HistoryRecallTest : public ::testing::Test {
protected:
    SimPlatform sim;
    QueryHistory history{sim.userDefaults()};
    HistoryRecall recall{history};
    std::string query;

    void step(const std::optional<Step>& next) {
        ASSERT_TRUE(next.has_value());
        recall.recall(*next, [this](const std::string& text) {
            query = text;
            recall.queryChanged(); // the controller's query rule
        });
    }
};

} // namespace

TEST_F(HistoryRecallTest, StepsOlderAndNewerAroundTheDraft) {
    history.record("a");
    history.record("b");                     // newest first: b, a
    EXPECT_EQ(recall.newer(), std::nullopt); // not stepping
    step(recall.older("x"));
    EXPECT_EQ(query, "b");
    EXPECT_EQ(recall.cursor(), std::optional<int>(0)); // the recall kept its cursor through the query rule
    EXPECT_EQ(recall.draft(), "x");
    step(recall.older("b"));
    EXPECT_EQ(query, "a");
    EXPECT_EQ(recall.older("a"), std::nullopt); // past the oldest
    EXPECT_EQ(recall.newer(), (Step{"b", 0}));
    step(recall.newer());
    EXPECT_EQ(recall.newer(), (Step{"x", std::nullopt}));
    EXPECT_EQ(recall.draft(), "x"); // the draft is saved only when stepping starts
}

TEST_F(HistoryRecallTest, AChangeThatIsNoRecallEndsTheSteppingAndResetDropsTheDraft) {
    history.record("a");
    step(recall.older("typed"));
    recall.queryChanged(); // typing
    EXPECT_EQ(recall.cursor(), std::nullopt);
    EXPECT_EQ(recall.older("again"), (Step{"a", 0}));
    EXPECT_EQ(recall.draft(), "again");
    recall.reset();
    EXPECT_EQ(recall.cursor(), std::nullopt);
    EXPECT_EQ(recall.draft(), "");
}

TEST_F(HistoryRecallTest, NewerChecksTheCursorAgainstTheHistoryAsItIsNow) {
    struct Case {
        std::vector<std::string> remaining; // recorded oldest first after the clear
        Step expected;
    };
    const Case cases[] = {
        {{}, {"x", std::nullopt}},
        {{"d"}, {"d", 0}},
        {{"d", "e"}, {"d", 1}}, // newest first: e, d; the cursor stood at 2
        {{"d", "e", "f", "g"}, {"f", 1}},
    };
    for (const auto& c : cases) {
        recall.reset();
        history.clear();
        for (const char* text : {"a", "b", "c"}) {
            history.record(text);
        }
        step(recall.older("x"));
        step(recall.older(query));
        step(recall.older(query)); // cursor 2
        history.clear();
        for (const auto& text : c.remaining) {
            history.record(text);
        }
        EXPECT_EQ(recall.newer(), c.expected) << c.remaining.size();
    }
}
