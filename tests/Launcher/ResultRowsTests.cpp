// The launcher list's toolkit-free rules: its height, the bold runs of a title, the Command-number hints and
// the middle elision of titles in two weights.

#include "Launcher/ResultRows.hpp"

#include "Base/Text.hpp"

#include <gtest/gtest.h>

namespace velto {
namespace {

using TitleRun = ResultRows::Run;

TEST(ResultRowsTests, TheListShowsEveryRowUpToEightAndAHalf) {
    struct Case {
        double fontSize;
        int count;
        double height;
    };
    const Case cases[] = {{12, 0, 12},    {12, 1, 47},    {12, 7, 269},
                          {12, 8, 297.5}, {16, 8, 399.5}, {16, 30, 399.5}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ResultRows::listHeight(LauncherMetrics(c.fontSize), c.count), c.height)
            << c.fontSize << " pt, " << c.count << " rows";
    }
}

TEST(ResultRowsTests, MatchedCharactersAreBoldCountedAsUserPerceivedCharacters) {
    EXPECT_EQ(ResultRows::titleRuns("Safari", {0, 2}),
              (std::vector<TitleRun>{{"S", true}, {"a", false}, {"f", true}, {"ari", false}}));
    EXPECT_EQ(ResultRows::titleRuns("Safari", {}), (std::vector<TitleRun>{{"Safari", false}}));
    EXPECT_EQ(ResultRows::titleRuns("Safari", {4, 5, 17}),
              (std::vector<TitleRun>{{"Safa", false}, {"ri", true}}));
    // An accented letter in decomposed form and a flag are one character each, as the ranking counts.
    EXPECT_EQ(ResultRows::titleRuns("Cafe\u0301 \U0001F1EB\U0001F1F7 Bar", {3, 5, 7}),
              (std::vector<TitleRun>{{"Caf", false},
                                     {"e\u0301", true},
                                     {" ", false},
                                     {"\U0001F1EB\U0001F1F7", true},
                                     {" ", false},
                                     {"B", true},
                                     {"ar", false}}));
    EXPECT_TRUE(ResultRows::titleRuns("", {0}).empty());
}

TEST(ResultRowsTests, OnlyTheFirstNineRowsCarryAHint) {
    EXPECT_EQ(ResultRows::commandHint(0), "\u23181");
    EXPECT_EQ(ResultRows::commandHint(8), "\u23189");
    EXPECT_EQ(ResultRows::commandHint(9), std::nullopt);
    EXPECT_EQ(ResultRows::commandHint(-1), std::nullopt);
}

TEST(ResultRowsTests, ALongTitleLosesItsMiddleAndKeepsTheWeightOfWhatStays) {
    // Every character 1 wide, bold ones 2.
    auto measure = [](const std::string& text, bool bold) {
        return double(Text::characterCount(text)) * (bold ? 2 : 1);
    };
    const std::vector<TitleRun> runs{{"Vi", true}, {"sual Studio Co", false}, {"de", true}};
    EXPECT_EQ(ResultRows::elideMiddle(runs, 100, measure), runs);
    // 22 wide; at 12 seven characters stay: "Visu", "…", "ode", each keeping its weight.
    EXPECT_EQ(ResultRows::elideMiddle(runs, 12, measure),
              (std::vector<TitleRun>{{"Vi", true}, {"su\u2026o", false}, {"de", true}}));
    EXPECT_EQ(ResultRows::elideMiddle(runs, 0, measure), (std::vector<TitleRun>{{"\u2026", false}}));
}

} // namespace
} // namespace velto
