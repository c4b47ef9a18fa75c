#include "Search/SearchEngine.hpp"

#include "Base/Json.hpp"
#include "Platform/Sim/SimPlatform.hpp"
#include "Search/FuzzyMatcher.hpp"
#include "Search/ReferenceRanking.hpp"
#include "Search/UsageStore.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace velto {
namespace {

using Kind = LaunchItem::Kind;

LaunchItem item(std::string id, std::string title, Kind kind = Kind::command,
                std::vector<std::string> keywords = {}) {
    return LaunchItem{
        std::move(id),       std::move(title), std::nullopt, kind,         LaunchItem::Icon::symbol("star"),
        std::move(keywords), std::nullopt,     false,        std::nullopt, nullptr};
}

std::vector<std::string> ids(const std::vector<SearchResult>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) {
        out.push_back(row.id());
    }
    return out;
}

class SearchEngineTest : public ::testing::Test {
protected:
    std::vector<SearchResult> rank(std::string_view query, const std::vector<LaunchItem>& catalogue,
                                   const std::vector<LaunchItem>& quickActions = {}, int limit = 20) {
        return SearchEngine::results(query, catalogue, quickActions, usage, limit);
    }

    SimPlatform sim;
    UsageStore usage{sim.userDefaults()};
};

// --- Quick actions around the cut ----------------------------------------------------------------------

std::vector<LaunchItem> tenItems() {
    std::vector<LaunchItem> items;
    for (int i = 0; i < 10; ++i) {
        items.push_back(item("cmd:" + std::to_string(i), "Item " + std::to_string(i)));
    }
    return items;
}

TEST_F(SearchEngineTest, PlacesQuickActionsAroundTheCut) {
    const std::vector<LaunchItem> actions = {item("calc:item", "= 1", Kind::calculation),
                                             item("url:item", "item", Kind::url),
                                             item("search:item", "Search", Kind::webSearch)};
    const auto rows = rank("item", tenItems(), actions, 8);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0].id(), "calc:item");
    EXPECT_EQ(rows[0].score, std::numeric_limits<double>::infinity());
    EXPECT_EQ(rows[1].id(), "url:item");
    EXPECT_EQ(rows[1].score, 0);
    for (std::size_t i = 2; i < 10; ++i) {
        EXPECT_EQ(rows[i].item.kind, Kind::command);
    }
    EXPECT_EQ(rows[10].id(), "search:item");
    EXPECT_EQ(rows[10].score, 0);
    for (const std::size_t i : {0u, 1u, 10u}) {
        EXPECT_TRUE(rows[i].titleMatches.empty());
    }
}

TEST_F(SearchEngineTest, PutsTheURLBehindTheBestRowOrFirstWhenThereIsNone) {
    const std::vector<LaunchItem> actions = {item("url:x", "x", Kind::url),
                                             item("search:x", "S", Kind::webSearch)};
    const auto withRows = rank("item", tenItems(), actions, 3);
    EXPECT_EQ(ids(withRows), (std::vector<std::string>{"cmd:0", "url:x", "cmd:1", "cmd:2", "search:x"}));

    const auto withoutRows = rank("zzz", tenItems(), actions, 3);
    EXPECT_EQ(ids(withoutRows), (std::vector<std::string>{"url:x", "search:x"}));
}

TEST_F(SearchEngineTest, TheLastAnswerPlacedOnTopStandsFirst) {
    const std::vector<LaunchItem> actions = {item("bang:g:x", "b", Kind::bang),
                                             item("script-run:s:x", "s", Kind::script),
                                             item("calc:x", "c", Kind::calculation)};
    const auto rows = rank("item", tenItems(), actions, 1);
    EXPECT_EQ(ids(rows), (std::vector<std::string>{"calc:x", "script-run:s:x", "bang:g:x", "cmd:0"}));
}

TEST_F(SearchEngineTest, ANegativeLimitListsNoCatalogueRows) {
    const std::vector<LaunchItem> actions = {item("search:x", "S", Kind::webSearch)};
    EXPECT_EQ(ids(rank("item", tenItems(), actions, -5)), (std::vector<std::string>{"search:x"}));
    EXPECT_EQ(ids(rank("item", tenItems(), actions, 0)), (std::vector<std::string>{"search:x"}));
    usage.record("cmd:1", "");
    EXPECT_TRUE(rank("  ", tenItems(), {}, -1).empty());
}

// --- Scoring an item -----------------------------------------------------------------------------------

TEST_F(SearchEngineTest, AKeywordTypedOutScoresExactly200EvenWhenTheTitleScoresMore) {
    // The title alone scores far above 200.
    const std::vector<LaunchItem> catalogue = {
        item("cmd:long", "a.b.c.d.e.f", Kind::command, {"A.B.C. D.E.F"})};
    const auto titleOnly = rank("a.b.c.d.e.f", {item("cmd:long", "a.b.c.d.e.f")});
    ASSERT_EQ(titleOnly.size(), 1u);
    ASSERT_GT(titleOnly[0].score, 200);

    const auto rows = rank("a.b.c.d.e.f", catalogue);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].score, 200);
    EXPECT_TRUE(rows[0].titleMatches.empty());

    // 'Dark Mode' is typed out by 'darkmode' and by 'dark mode'.
    const std::vector<LaunchItem> dark = {item("cmd:dark", "Appearance", Kind::command, {"Dark Mode"})};
    for (const char* query : {"darkmode", "dark mode", "  DARK MODE "}) {
        const auto darkRows = rank(query, dark);
        ASSERT_EQ(darkRows.size(), 1u) << query;
        EXPECT_EQ(darkRows[0].score, 200) << query;
    }
}

TEST_F(SearchEngineTest, AKeywordReplacesTheTitleOnlyWhenStrictlyBetter) {
    // 'saf' in 'Safari' scores 74.95; in the keyword 'safe' 76 - 0.35 = 75.65, times 0.55 is less.
    const auto titleWins = rank("saf", {item("app:s", "Safari", Kind::application, {"safe"})});
    ASSERT_EQ(titleWins.size(), 1u);
    EXPECT_DOUBLE_EQ(titleWins[0].score, 74.95);
    EXPECT_EQ(titleWins[0].titleMatches, (std::vector<int>{0, 1, 2}));

    // 'web' barely matches the title but starts the keyword.
    const auto keywordWins =
        rank("web", {item("app:b", "Somewhere Else Browser", Kind::application, {"web"})});
    ASSERT_EQ(keywordWins.size(), 1u);
    EXPECT_EQ(keywordWins[0].score, 200);

    // 'brw' is scattered over the title but starts the keyword: 0.55 of the keyword's score is more.
    const std::string title = "Ambient Sound Reverb Gateway";
    const auto inTitle = FuzzyMatcher::match({"b", "r", "w"}, title);
    const auto inKeyword = FuzzyMatcher::match({"b", "r", "w"}, "browser");
    ASSERT_TRUE(inTitle && inKeyword);
    ASSERT_GT(inKeyword->score * 0.55, inTitle->score);
    const auto keywordMatch = rank("brw", {item("app:b", title, Kind::application, {"browser"})});
    ASSERT_EQ(keywordMatch.size(), 1u);
    EXPECT_EQ(keywordMatch[0].score, inKeyword->score * 0.55);
    EXPECT_TRUE(keywordMatch[0].titleMatches.empty());
}

TEST_F(SearchEngineTest, JoinsTitleAndKeywordsOnlyForQueriesWithSpacesThatMatchNothingElse) {
    const std::vector<LaunchItem> catalogue = {item("cmd:lock", "Lock", Kind::command, {"Screen"})};
    // 'lockscreen' is in neither the title nor the keyword, only in 'Lock Screen'.
    const auto spaced = rank("lock screen", catalogue);
    ASSERT_EQ(spaced.size(), 1u);
    const auto joined = FuzzyMatcher::match(Text::characters("lockscreen"), "Lock Screen");
    ASSERT_TRUE(joined);
    EXPECT_EQ(spaced[0].score, joined->score * 0.55);
    EXPECT_TRUE(spaced[0].titleMatches.empty());

    EXPECT_TRUE(rank("lockscreen", catalogue).empty());
}

TEST_F(SearchEngineTest, AQueryOfLineBreaksMatchesEveryItemWithScoreZero) {
    usage.record("cmd:2", "");
    const auto rows = rank("\n", tenItems(), {}, 20);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].id(), "cmd:2");
    EXPECT_DOUBLE_EQ(rows[0].score, 28);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].score, 0);
        EXPECT_TRUE(rows[i].titleMatches.empty());
    }
}

// --- Usage ---------------------------------------------------------------------------------------------

TEST_F(SearchEngineTest, UsageRaisesMatchingItemsButListsNoOther) {
    const std::vector<LaunchItem> catalogue = {item("app:a", "Notes"), item("app:b", "Nodes"),
                                               item("app:c", "Music")};
    // The pick of 'Music' for "no" is learned, and still it is not listed for "no".
    usage.record("app:b", "n");
    usage.record("app:c", "no");
    const auto rows = rank("no", catalogue);
    EXPECT_EQ(ids(rows), (std::vector<std::string>{"app:b", "app:a"}));
    const auto plain = FuzzyMatcher::match({"n", "o"}, "Nodes");
    EXPECT_DOUBLE_EQ(rows[0].score, plain->score + 28);
    EXPECT_DOUBLE_EQ(rows[1].score, plain->score);
    // Bound to the query, the pick adds 400 more.
    EXPECT_DOUBLE_EQ(rank("n", catalogue)[0].score, FuzzyMatcher::match({"n"}, "Nodes")->score + 428);
}

TEST_F(SearchEngineTest, ABlankQueryListsTheRecentlyUsed) {
    EXPECT_TRUE(rank("   ", tenItems()).empty());

    usage.record("cmd:3", "");
    sim.advance(std::chrono::hours(24 * 14));
    usage.record("cmd:7", "");
    usage.record("cmd:5", "");
    usage.record("cmd:5", "");
    const std::vector<LaunchItem> actions = {item("search:x", "S", Kind::webSearch)};
    const auto rows = rank(" \t ", tenItems(), actions, 2);
    EXPECT_EQ(ids(rows), (std::vector<std::string>{"cmd:5", "cmd:7"}));
    EXPECT_DOUBLE_EQ(rows[0].score, 28 * std::log2(3.0));
    EXPECT_DOUBLE_EQ(rows[1].score, 28);

    const auto all = rank("", tenItems(), actions, 20);
    EXPECT_EQ(ids(all), (std::vector<std::string>{"cmd:5", "cmd:7", "cmd:3"}));
    EXPECT_DOUBLE_EQ(all[2].score, 14);
    for (const auto& row : all) {
        EXPECT_TRUE(row.titleMatches.empty());
    }
}

TEST_F(SearchEngineTest, EqualRecentItemsKeepCatalogueOrder) {
    usage.record("cmd:6", "");
    usage.record("cmd:2", "");
    EXPECT_EQ(ids(rank("", tenItems())), (std::vector<std::string>{"cmd:2", "cmd:6"}));
}

TEST_F(SearchEngineTest, StoredUsageOfAnyValueGivesFiniteOrderedScores) {
    const std::string json = R"({"cmd:0":{"count":-9223372036854775808,"lastUsed":1e300},)"
                             R"("cmd:1":{"count":9223372036854775807,"lastUsed":-1e300},)"
                             R"("cmd:2":{"count":0,"lastUsed":0},)"
                             R"("cmd:3":{"count":9223372036854775807,"lastUsed":1.7976931348623157e308},)"
                             R"("cmd:4":{"count":-1,"lastUsed":-1.7976931348623157e308}})";
    sim.userDefaults().set(UsageStore::recordsKey,
                           PropertyData{std::vector<std::uint8_t>(json.begin(), json.end())});
    const UsageStore stored(sim.userDefaults());
    ASSERT_EQ(stored.records().size(), 5u);
    for (const char* query : {"item", "", "\n", "i"}) {
        const auto rows = SearchEngine::results(query, tenItems(), {}, stored, 20);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            ASSERT_TRUE(std::isfinite(rows[i].score)) << rows[i].id();
            if (i > 0) {
                EXPECT_GE(rows[i - 1].score, rows[i].score);
            }
        }
    }
}

// --- Tie-breaks ----------------------------------------------------------------------------------------

TEST_F(SearchEngineTest, EqualScoresGoByKindThenTitleThenCatalogueOrder) {
    // The keyword makes every score exactly 200.
    const std::vector<std::string> kw = {"kw"};
    const std::vector<LaunchItem> catalogue = {
        item("alias:a", "Aardvark", Kind::url, kw),   item("menu:b", "beta", Kind::menuItem, kw),
        item("script:c", "Alpha", Kind::script, kw),  item("app:d", "Zulu", Kind::application, kw),
        item("cmd:e", "alpha", Kind::command, kw),    item("cmd:f", "Gamma", Kind::command, kw),
        item("search:g", "Web", Kind::webSearch, kw), item("calc:h", "Sum", Kind::calculation, kw),
    };
    EXPECT_EQ(ids(rank("kw", catalogue)),
              (std::vector<std::string>{"calc:h", "app:d", "script:c", "cmd:e", "menu:b", "cmd:f", "alias:a",
                                        "search:g"}));
}

TEST_F(SearchEngineTest, TitlesCompareInTheUsersLocale) {
    const std::vector<std::string> kw = {"kw"};
    const std::vector<LaunchItem> catalogue = {item("cmd:z", "Zebra", Kind::command, kw),
                                               item("cmd:o", "\u00D6l", Kind::command, kw),
                                               item("cmd:a", "apple", Kind::command, kw)};
    sim.locale().set(UserLocale{"en_US", "gregorian", "UTC", {"en-US"}});
    EXPECT_EQ(ids(rank("kw", catalogue)), (std::vector<std::string>{"cmd:a", "cmd:o", "cmd:z"}));
    sim.locale().set(UserLocale{"sv_SE", "gregorian", "UTC", {"sv-SE"}});
    EXPECT_EQ(ids(rank("kw", catalogue)), (std::vector<std::string>{"cmd:a", "cmd:z", "cmd:o"}));
}

TEST_F(SearchEngineTest, TitlesEqualIgnoringCaseKeepCatalogueOrderAcrossTheCut) {
    std::vector<LaunchItem> catalogue;
    for (int i = 0; i < 12; ++i) {
        catalogue.push_back(item("cmd:" + std::to_string(i), i % 2 == 0 ? "Notes" : "notes"));
    }
    catalogue.push_back(item("cmd:x", "Notes X"));
    const auto rows = rank("notes", catalogue, {}, 5);
    EXPECT_EQ(ids(rows), (std::vector<std::string>{"cmd:0", "cmd:1", "cmd:2", "cmd:3", "cmd:4"}));
}

// --- Prepared texts follow the catalogue ---------------------------------------------------------------

TEST_F(SearchEngineTest, AChangedItemIsMatchedOnItsNewText) {
    std::vector<LaunchItem> catalogue = tenItems();
    EXPECT_EQ(rank("zeta", catalogue).size(), 0u);
    catalogue[4] = item("cmd:4", "Zeta");
    EXPECT_EQ(ids(rank("zeta", catalogue)), (std::vector<std::string>{"cmd:4"}));
    catalogue[4].keywords = {"omega"};
    EXPECT_EQ(ids(rank("omega", catalogue)), (std::vector<std::string>{"cmd:4"}));
    catalogue[4].keywords = {};
    EXPECT_TRUE(rank("omega", catalogue).empty());
    // The same ids and size with other titles.
    std::vector<LaunchItem> renamed = tenItems();
    for (auto& entry : renamed) {
        entry.title = "Renamed " + entry.title;
    }
    EXPECT_EQ(rank("renamed", renamed).size(), 10u);
    EXPECT_TRUE(rank("renamed", tenItems()).empty());
}

// --- Against the plain algorithm ------------------------------------------------------------------------

std::uint64_t bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

TEST_F(SearchEngineTest, GivesExactlyTheRowsOfThePlainAlgorithm) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> percent(0, 99);
    // Few words so that titles repeat and scores tie, at the cut too.
    const std::vector<std::string> words = {"Notes",      "notes",
                                            "Mail",       "System",
                                            "Settings",   "Dark",
                                            "Mode",       "report-2023_final.pdf",
                                            "▸",          "caf\u00E9",
                                            "Cafe\u0301", "\u00C4rger",
                                            "\u00E4rger", "😀",
                                            "Grinning",   "Face",
                                            "Activity",   "Monitor",
                                            "iOS",        "x2",
                                            "New",        "Window",
                                            "File",       "Open",
                                            "Recent",     "\u03A3\u039F\u03A6",
                                            "über",       "IMG_2041.JPG",
                                            "(beta)",     "Go"};
    const auto phrase = [&](int maxWords) {
        std::string text;
        const int count = 1 + percent(rng) % maxWords;
        for (int w = 0; w < count; ++w) {
            if (w > 0) {
                text += percent(rng) < 85 ? " " : "-";
            }
            text += words[static_cast<std::size_t>(percent(rng)) % words.size()];
        }
        return text;
    };
    const std::vector<Kind> kinds = {Kind::application, Kind::command,     Kind::url,
                                     Kind::script,      Kind::menuItem,    Kind::window,
                                     Kind::bang,        Kind::calculation, Kind::webSearch};
    std::vector<LaunchItem> catalogue;
    for (int i = 0; i < 80; ++i) {
        std::vector<std::string> keywords;
        const int keywordCount = percent(rng) < 50 ? 0 : 1 + percent(rng) % 3;
        for (int k = 0; k < keywordCount; ++k) {
            keywords.push_back(phrase(2));
        }
        catalogue.push_back(item("id:" + std::to_string(i), phrase(3),
                                 kinds[static_cast<std::size_t>(percent(rng)) % kinds.size()], keywords));
    }
    const std::vector<LaunchItem> answers = {
        item("calc:1", "= 2", Kind::calculation), item("url:u", "u", Kind::url),
        item("search:s", "s", Kind::webSearch), item("bang:b", "b", Kind::bang)};

    int compared = 0;
    for (int round = 0; round < 300; ++round) {
        if (round % 20 == 0) {
            // Learn some picks, some for the same query, some at other times.
            for (int r = 0; r < 5; ++r) {
                const auto& picked = catalogue[static_cast<std::size_t>(percent(rng)) % catalogue.size()];
                usage.record(picked.id, Text::prefixCharacters(picked.title, 1 + percent(rng) % 3));
                sim.advance(std::chrono::hours(percent(rng) % 3 == 0 ? 0 : 24 * (percent(rng) % 20)));
            }
        }
        if (round % 7 == 0) {
            // Change a few items in place: the prepared texts must follow.
            for (int r = 0; r < 3; ++r) {
                auto& changed = catalogue[static_cast<std::size_t>(percent(rng)) % catalogue.size()];
                changed.title = phrase(3);
                if (percent(rng) < 50) {
                    changed.keywords = {phrase(2)};
                }
            }
        }
        std::string query;
        switch (percent(rng) % 5) {
        case 0:
            query = Text::prefixCharacters(catalogue[static_cast<std::size_t>(percent(rng)) % 80].title,
                                           static_cast<std::size_t>(1 + percent(rng) % 6));
            break;
        case 1:
            query =
                Text::lowercased(words[static_cast<std::size_t>(percent(rng)) % words.size()]).substr(0, 3);
            break;
        case 2:
            query = phrase(2); // with spaces: the joined texts come into play
            break;
        case 3:
            query = std::string(percent(rng) % 2 ? " " : "") +
                    words[static_cast<std::size_t>(percent(rng)) % 30] + (percent(rng) % 2 ? "\t" : "");
            break;
        default:
            query = std::string(1, static_cast<char>('a' + percent(rng) % 26));
            break;
        }
        if (percent(rng) < 3) {
            query = percent(rng) < 50 ? "  " : "\n";
        }
        const int limit = percent(rng) < 10 ? 0 : 1 + percent(rng) % 25;
        std::vector<LaunchItem> quickActions;
        for (const auto& answer : answers) {
            if (percent(rng) < 25) {
                quickActions.push_back(answer);
            }
        }
        const auto expected = reference::results(query, catalogue, quickActions, usage, limit);
        const auto actual = SearchEngine::results(query, catalogue, quickActions, usage, limit);
        ASSERT_EQ(ids(actual), ids(expected)) << "query '" << query << "' limit " << limit;
        for (std::size_t i = 0; i < actual.size(); ++i) {
            ASSERT_EQ(bits(actual[i].score), bits(expected[i].score)) << "query '" << query << "' row " << i;
            ASSERT_EQ(actual[i].titleMatches, expected[i].titleMatches)
                << "query '" << query << "' row " << i;
        }
        compared += static_cast<int>(actual.size());
    }
    EXPECT_GT(compared, 1000);
}

} // namespace
} // namespace velto

// --- Texts prepared ahead ------------------------------------------------------------------------------

namespace velto {
namespace {

using SearchEngine::PreparedCatalogue;

void expectSameRows(const std::vector<SearchResult>& actual, const std::vector<SearchResult>& expected,
                    std::string_view query) {
    ASSERT_EQ(ids(actual), ids(expected)) << "query '" << query << "'";
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(actual[i].score),
                  std::bit_cast<std::uint64_t>(expected[i].score))
            << "query '" << query << "' row " << i;
        EXPECT_EQ(actual[i].titleMatches, expected[i].titleMatches) << "query '" << query << "' row " << i;
    }
}

TEST_F(SearchEngineTest, ACataloguePreparedAheadInPartsGivesTheRowsOfThePlainAlgorithm) {
    const std::vector<LaunchItem> sourceA = {
        item("a:1", "System Settings", Kind::application, {"Preferences"}),
        item("a:2", "Safari", Kind::application),
        item("a:3", "Notes \u25B8 File \u25B8 New Note", Kind::menuItem),
        item("a:4", "Toggle Dark Mode", Kind::command, {"Dark Mode", "appearance"}),
    };
    const std::vector<LaunchItem> sourceB = {
        item("b:1", "Caf\u00E9 Finder", Kind::application),
        item("b:2", "Cafe\u0301 Finder", Kind::url),
        // A keyword typed out in full counts even where its text holds other characters than the query:
        // these jamo, once their space is gone, are the one syllable the query types.
        item("b:3", "Hangul", Kind::command, {"\u1101 \u1161"}),
        item("b:4", "Grinning Face", Kind::command, {"\U0001F600", "grinning face", "smile"}),
        item("b:5", "\u0395\u039B\u039B\u0397\u039D\u0399\u039A\u0391", Kind::script),
    };
    std::vector<LaunchItem> catalogue = sourceA;
    catalogue.insert(catalogue.end(), sourceB.begin(), sourceB.end());
    usage.record("a:4", "dark");

    // One part prepared on another thread, as a runner would, the other here; joined in catalogue order.
    PreparedCatalogue partB;
    std::thread runner([&] { partB = PreparedCatalogue(sourceB); });
    PreparedCatalogue prepared(sourceA);
    runner.join();
    prepared.append(partB);
    ASSERT_EQ(prepared.size(), catalogue.size());
    // The same catalogue read in place from the lists it is kept in, an empty one among them.
    const std::vector<LaunchItem> none;
    SearchEngine::CatalogueView inPlace;
    inPlace.append(sourceA);
    inPlace.append(none);
    inPlace.append(sourceB);
    ASSERT_EQ(inPlace.size(), catalogue.size());
    EXPECT_EQ(inPlace[4].id, "b:1");
    EXPECT_EQ(inPlace.back().id, "b:5");

    for (const std::string query :
         {"s", "sa", "set", "dark", "darkmode", "dark mode", "cafe", "caf\u00E9", "\uAE4C", "grinning fa",
          "\U0001F600", "\u03B5\u03BB", "note new", "zz", "\n", "  "}) {
        for (const int limit : {0, 2, 20}) {
            const auto expected = reference::results(query, catalogue, {}, usage, limit);
            expectSameRows(SearchEngine::results(query, catalogue, prepared, {}, usage, limit), expected,
                           query);
            expectSameRows(SearchEngine::results(query, inPlace, prepared, {}, usage, limit), expected,
                           query);
            expectSameRows(SearchEngine::results(query, inPlace, {}, usage, limit), expected, query);
        }
    }
    const auto syllable = SearchEngine::results("\uAE4C", catalogue, prepared, {}, usage, 20);
    ASSERT_EQ(ids(syllable), (std::vector<std::string>{"b:3"}));
    EXPECT_EQ(syllable[0].score, 200);
}

// Items passed over unmatched must be exactly those that cannot be rows. These catalogues crowd the bounds:
// short titles of few letters (many near-equal and equal scores, ties decided by kind), the query's first
// letter at the start, after a separator or inside a word, keywords of one or two characters typed out in
// full, titles starting with characters of several scalars, and learned usage on some items only.
TEST_F(SearchEngineTest, ItemsPassedOverByTheirBoundsAreNeverRows) {
    std::mt19937 rng(20261219);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const std::vector<std::string> pieces = {
        "t",  "a", "ta", "at", "-",     " ",   "T", "e\u0301", "\u00E9", "\U0001F44D\U0001F3FD",
        "tt", "x", "Ta", ".",  "xxxxx", "aaa", " q"};
    const std::vector<Kind> kinds = {Kind::application, Kind::command, Kind::url, Kind::menuItem};
    const std::vector<std::string> queries = {"t",      "a",        "ta", "at",  "tt",
                                              "\u00E9", "e\u0301t", "x",  "t a", "\U0001F44D\U0001F3FD",
                                              "tat",    "xt",       "q"};
    int compared = 0;
    for (int round = 0; round < 40; ++round) {
        std::vector<LaunchItem> catalogue;
        for (int i = 0; i < 150; ++i) {
            std::string title;
            for (int p = 1 + pick(5); p > 0; --p) {
                title += pieces[static_cast<std::size_t>(pick(static_cast<int>(pieces.size())))];
            }
            std::vector<std::string> keywords;
            for (int k = pick(3); k > 0; --k) {
                keywords.push_back(pieces[static_cast<std::size_t>(pick(static_cast<int>(pieces.size())))]);
            }
            catalogue.push_back(item("r" + std::to_string(round) + ":" + std::to_string(i), title,
                                     kinds[static_cast<std::size_t>(pick(4))], keywords));
        }
        if (round % 2 == 1) {
            for (int r = 0; r < 6; ++r) {
                const auto& picked = catalogue[static_cast<std::size_t>(pick(150))];
                usage.record(picked.id,
                             queries[static_cast<std::size_t>(pick(static_cast<int>(queries.size())))]);
            }
        }
        const PreparedCatalogue prepared(catalogue);
        for (const auto& query : queries) {
            for (const int limit : {1, 3, 8}) {
                const auto expected = reference::results(query, catalogue, {}, usage, limit);
                expectSameRows(SearchEngine::results(query, catalogue, prepared, {}, usage, limit), expected,
                               query);
                compared += static_cast<int>(expected.size());
            }
        }
    }
    EXPECT_GT(compared, 5000);
}

TEST_F(SearchEngineTest, APreparedFormOfAnotherSizeIsTakenAsStale) {
    const std::vector<LaunchItem> before = tenItems();
    const PreparedCatalogue prepared(before);
    std::vector<LaunchItem> after = before;
    after.push_back(item("cmd:zeta", "Zeta"));
    EXPECT_EQ(ids(SearchEngine::results("zeta", after, prepared, {}, usage, 20)),
              (std::vector<std::string>{"cmd:zeta"}));
    EXPECT_TRUE(SearchEngine::results("item", after, PreparedCatalogue(), {}, usage, 20).size() == 10u);
}

} // namespace
} // namespace velto
