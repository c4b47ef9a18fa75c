#include "Search/FuzzyMatcher.hpp"

#include "Base/Text.hpp"
#include "Search/ReferenceRanking.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace velto {
namespace {

using FuzzyMatcher::match;

std::vector<std::string> chars(const std::string& text) {
    return Text::characters(text);
}

// Scores compared to the bit, not within a tolerance.
std::uint64_t bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

struct MatchCase {
    std::string query;
    std::string candidate;
    double score;
    std::vector<int> positions;
};

TEST(FuzzyMatcher, GivesTheWorkedScoresAndPositions) {
    const std::vector<MatchCase> cases = {
        {"a", "Safari", 12.75, {1}},
        {"saf", "Safari", 74.95, {0, 1, 2}},
        {"sf", "Safari", 41.6, {0, 2}},
        // 12 + 16 for the first 's'; the second earns 16 and 10 after the space, less 6 for the skipped
        // characters; 0.35 for each of the 13 unmatched ones.
        {"ss", "System Settings", 28 - 6 + 16 + 10 - 0.35 * 13, {0, 7}},
    };
    for (const auto& c : cases) {
        const auto result = match(chars(c.query), c.candidate);
        ASSERT_TRUE(result) << c.query << " in " << c.candidate;
        EXPECT_DOUBLE_EQ(result->score, c.score) << c.query << " in " << c.candidate;
        EXPECT_EQ(result->positions, c.positions) << c.query << " in " << c.candidate;
    }
}

TEST(FuzzyMatcher, PrefersTheWordStartOverTheNearerLetter) {
    // The second 's' of "System" is nearer, but the one that starts "Settings" earns the word-start bonus.
    const auto result = match(chars("ss"), "System Settings");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->positions, (std::vector<int>{0, 7}));
}

TEST(FuzzyMatcher, EqualAlternativesGoToTheEarlierPosition) {
    // 'b' scores 15 both at 1 (no bonus) and at 7 (after a digit: 6 + 16 - 7): the earlier end wins.
    const auto end = match(chars("b"), "xbxxxx1b");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->positions, (std::vector<int>{1}));
    EXPECT_DOUBLE_EQ(end->score, 15 - 0.35 * 7 - 0.5 * 1);

    // Both 'a's lead to the 'b' equally well: back-tracking takes the earlier one.
    const auto predecessor = match(chars("ab"), "xaxaxb");
    ASSERT_TRUE(predecessor);
    EXPECT_EQ(predecessor->positions, (std::vector<int>{1, 5}));
    EXPECT_DOUBLE_EQ(predecessor->score, 28 - 0.35 * 4 - 0.5 * 1);
}

TEST(FuzzyMatcher, GivesNoMatchUnlessTheQueryIsASubsequence) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abc", "ab"},     // shorter than the query
        {"x", "Safari"},   // lacks a character
        {"a", ""},         // empty candidate
        {"ba", "ab"},      // the order matters
        {"aa", "a"},       // each candidate character matches once
        {"👍", "👍🏽"}, // a different character, though it starts with the same scalar
        {"e", "e\u0301"},  // "e" with an accent is another character
    };
    for (const auto& [query, candidate] : cases) {
        EXPECT_FALSE(match(chars(query), candidate)) << query << " in " << candidate;
    }
}

TEST(FuzzyMatcher, AnEmptyQueryMatchesWithScoreZero) {
    for (const std::string candidate : {"", "Safari", "System Settings"}) {
        const auto result = match({}, candidate);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->score, 0);
        EXPECT_TRUE(result->positions.empty());
    }
}

TEST(FuzzyMatcher, HasTheFifteenSeparators) {
    const auto& separators = FuzzyMatcher::separators();
    EXPECT_EQ(separators.size(), 15u);
    for (const char* s : {" ", "-", "_", ".", "/", "\\", "(", ")", "[", "]", ":", ",", "+", "&", "'"}) {
        EXPECT_EQ(separators.count(s), 1u) << s;
    }
}

struct BonusCase {
    std::string candidate; // two characters; the query is the lowercased second one
    double bonus;
};

TEST(FuzzyMatcher, AwardsTheBoundaryBonusOfTheFirstRuleThatApplies) {
    std::vector<BonusCase> cases = {
        {"aX", 8},                  // lower to upper
        {"éX", 8},                  // lower to upper beyond ASCII
        {"σΑ", 8},                  // in Greek
        {"AX", 0},                  // upper to upper
        {"Ab", 0},                  // upper to lower
        {"1x", 6},                  // digit to letter
        {"a1", 6},                  // letter to digit
        {"\u0663x", 6},             // an Arabic-Indic digit is a number
        {"x\u00BD", 6},             // and so is a vulgar fraction
        {"\tx", 0},                 // a tab is no separator
        {"\u00A0x", 0},             // nor is a no-break space
        {"▸x", 0},      {"-.", 10}, // a separator after a separator
    };
    for (const auto& separator : FuzzyMatcher::separators()) {
        cases.push_back({separator + "X", 10}); // a separator outranks the case change
    }
    for (const auto& c : cases) {
        const auto characters = chars(c.candidate);
        ASSERT_EQ(characters.size(), 2u) << c.candidate;
        const auto query = chars(Text::lowercased(characters[1]));
        const auto result = match(query, c.candidate);
        ASSERT_TRUE(result) << c.candidate;
        const double expected = c.bonus + 16 - 1 - 0.35 * 1 - 0.5 * 1;
        EXPECT_DOUBLE_EQ(result->score, expected) << c.candidate;
        EXPECT_EQ(result->positions, (std::vector<int>{1})) << c.candidate;
    }
    const auto first = match(chars("x"), "x");
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->score, 12 + 16);
}

TEST(FuzzyMatcher, ComparesCharactersByCanonicalEquivalence) {
    struct Case {
        std::string query;
        std::string candidate;
        std::vector<int> positions;
    };
    const std::vector<Case> cases = {
        {"\u00E9", "Cafe\u0301", {3}},  // composed query, decomposed title
        {"e\u0301", "Caf\u00E9", {3}},  // and the other way round
        {"k", "\u212Aelvin", {0}},      // the Kelvin sign lowercases to k
        {"\u00E5", "\u212Bngstr", {0}}, // the Angstrom sign is an A with a ring
        {"a\u030A", "\u212Bngstr", {0}},
        {"\uAC00", "\u1100\u1161", {0}},         // Hangul syllable against its jamo
        {"👍🏽", "Thumbs 👍🏽 up", {7}}, // a character of several scalars
        {"🇺🇸x", "🇺🇸 x", {0, 2}},
    };
    for (const auto& c : cases) {
        const auto result = match(chars(c.query), c.candidate);
        ASSERT_TRUE(result) << c.query << " in " << c.candidate;
        EXPECT_EQ(result->positions, c.positions) << c.query << " in " << c.candidate;
        const auto expected = reference::match(chars(c.query), c.candidate);
        ASSERT_TRUE(expected);
        EXPECT_EQ(bits(result->score), bits(expected->score)) << c.query << " in " << c.candidate;
    }
}

TEST(FuzzyMatcher, PreparedFormsGiveWhatMatchGives) {
    const auto query = FuzzyMatcher::prepareQuery(std::string("ss"));
    const auto text = FuzzyMatcher::prepared("System Settings");
    std::vector<int> positions{9, 9, 9, 9};
    const auto score = FuzzyMatcher::match(query, text, positions);
    ASSERT_TRUE(score);
    EXPECT_EQ(positions, (std::vector<int>{0, 7}));
    EXPECT_EQ(bits(*score), bits(match(chars("ss"), "System Settings")->score));

    EXPECT_TRUE(FuzzyMatcher::sameCharacters(FuzzyMatcher::prepareQuery(std::string("caf\u00E9👍🏽")),
                                             FuzzyMatcher::prepareQuery(std::string("cafe\u0301👍🏽"))));
    EXPECT_FALSE(FuzzyMatcher::sameCharacters(FuzzyMatcher::prepareQuery(std::string("👍")),
                                              FuzzyMatcher::prepareQuery(std::string("👍🏽"))));
    EXPECT_FALSE(FuzzyMatcher::sameCharacters(FuzzyMatcher::prepareQuery(std::string("ab")),
                                              FuzzyMatcher::prepareQuery(std::string("abc"))));
}

// Texts where a shortcut past the break iterator and the full case mapping could go wrong, each also inside
// other text, prepared one after another into one reused form, against the preparing by characters.
TEST(FuzzyMatcher, PreparingInOnePassGivesThePreparingByCharacters) {
    const std::vector<std::string> texts = {
        "",
        "a",
        "System Settings",
        "HTMLExport2 x86_64",
        "x\r\ny", // CR LF is one character
        "\r\n",
        "a\rb\nc\n\r",
        "Caf\u00E9 Finder",
        "Cafe\u0301 Finder",      // a combining mark
        "\u2764\uFE0F Red Heart", // a variation selector
        "\u2615\uFE0E",
        "\U0001F469\u200D\U0001F4BB Coder", // a ZWJ sequence
        "\U0001F44D\U0001F3FD",             // a skin tone
        "\U0001F3FD",
        "\U0001F1E9\U0001F1EA Flag",       // regional indicators
        "\uD55C\uAD6D\uC5B4 \uC785\uB825", // Hangul syllables
        "\u1100\u1161",
        "\u0130stanbul Saat", // lowercases to two scalars
        "I\u0307",
        "\u03A3\u0391\u03A3 \u039F\u0394\u039F\u03A3", // final sigma
        "\u212Aelvin \u212Bngstr\u00F6m \u2126hm",     // lowercase to letters of other blocks or to ASCII
        "\u2ADC fork",                                 // composes to two scalars
        "Stra\u00DFe \u1E9E",
        "\u01C4\u01C5\u01C6 \u2160\u216B \u2460 \u00BD \u0661", // title case, numbers
        "\u0928\u092E\u0938\u094D\u0924\u0947",                 // spacing marks and a virama
        "\u0E01\u0E33",
        "\u0600\u0661", // a prepended mark
        "a\u200Bb\u200Dc\u00ADd\uFEFFe\u0085f",
        "\u65E5\u672C\u8A9E\u5165\u529B",
        "Archive \u25B8 Format \u25B8 Rename\u2026",
        "\u00D1and\u00FA \u00C9COLE \u0141\u00F3d\u017A",
        "\xFF\xFE", // ill-formed bytes read as U+FFFD
        "ab\xE2\x96",
        "\xC0\x80",
        "\xED\xA0\x80 surrogate",
        "\xF4\x90\x80\x80",
        "\x80lone",
        "\xEF\xBF\xBD",
        "Q\xCC", // a mark's first byte alone
    };
    FuzzyMatcher::PreparedText reused;
    for (const auto& text : texts) {
        for (const std::string& inContext : {text, "Go " + text + "Tab", text + text}) {
            FuzzyMatcher::PreparedText expected;
            FuzzyMatcher::prepareByCharacters(inContext, expected);
            FuzzyMatcher::prepare(inContext, reused);
            EXPECT_EQ(reused.length, expected.length) << inContext;
            EXPECT_EQ(reused.cells, expected.cells) << inContext;
            EXPECT_EQ(reused.clusters, expected.clusters) << inContext;
            EXPECT_EQ(reused.presence, expected.presence) << inContext;
        }
    }
}

// --- Against the plain algorithm ------------------------------------------------------------------------

// Characters of every kind the rules tell apart: cases, digits, separators, characters of several scalars,
// texts whose canonical forms differ, characters that lowercasing changes beyond ASCII, broken UTF-8.
const std::vector<std::string>& characterPool() {
    static const std::vector<std::string> pool = [] {
        std::vector<std::string> p;
        for (char c = 'a'; c <= 'z'; ++c) {
            p.emplace_back(1, c);
        }
        for (char c = 'A'; c <= 'Z'; ++c) {
            p.emplace_back(1, c);
        }
        for (char c = '0'; c <= '9'; ++c) {
            p.emplace_back(1, c);
        }
        for (const char* s : {" ", " ", " ", "-", "_", ".", "/",  "\\",   "(",  ")", "[",
                              "]", ":", ",", "+", "&", "'", "\t", "\r\n", "\n", "!", "#"}) {
            p.emplace_back(s);
        }
        for (const char* s :
             {"\u00E9", "e\u0301",      "\u00C9", "E\u0301", "\u00DF", "\u0130",       "\u03A3",
              "\u03C3", "\u03C2",       "\u03A9", "\u03C9",  "😀",      "👍🏽",     "👍",
              "🇺🇸",     "\uFB01",       "\u212A", "\u212B",  "\u00C5", "\u01C5",       "\u01C6",
              "\u01C4", "\u0661",       "\u00BD", "▸",       "\u0958", "\u0915\u093C", "\uFF71",
              "\uD55C", "\u1100\u1161", "\u00A0", "\u2003",  "\u0301", "\xFF"}) {
            p.emplace_back(s);
        }
        return p;
    }();
    return pool;
}

std::string randomText(std::mt19937& rng, std::size_t length, bool asciiOnly) {
    const auto& pool = characterPool();
    std::size_t asciiCount = 0;
    while (asciiCount < pool.size() && pool[asciiCount].size() == 1 &&
           static_cast<unsigned char>(pool[asciiCount][0]) < 0x80) {
        ++asciiCount;
    }
    std::uniform_int_distribution<std::size_t> pick(0, (asciiOnly ? asciiCount : pool.size()) - 1);
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += pool[pick(rng)];
    }
    return text;
}

// Mostly characters of the candidate in order (so that most queries match), sometimes in another
// normalization form, sometimes a stray character.
std::vector<std::string> randomQuery(std::mt19937& rng, const std::string& candidate) {
    const auto lowered = Text::characters(Text::lowercased(candidate));
    std::uniform_int_distribution<int> percent(0, 99);
    std::vector<std::string> query;
    const int wanted = 1 + percent(rng) % 6;
    for (const auto& character : lowered) {
        if (static_cast<int>(query.size()) >= wanted) {
            break;
        }
        if (percent(rng) < 35) {
            query.push_back(percent(rng) < 20 ? Text::nfd(character) : character);
        }
    }
    if (query.empty() || percent(rng) < 15) {
        const auto stray = Text::characters(Text::lowercased(randomText(rng, 1, false)));
        query.insert(query.begin() + static_cast<std::ptrdiff_t>(percent(rng) % (query.size() + 1)),
                     stray.begin(), stray.end());
    }
    return query;
}

TEST(FuzzyMatcher, MatchesThePlainAlgorithmExactlyOnRandomTexts) {
    std::mt19937 rng(20240603);
    std::uniform_int_distribution<int> percent(0, 99);
    int matched = 0;
    constexpr int rounds = 4000;
    for (int round = 0; round < rounds; ++round) {
        const bool asciiOnly = percent(rng) < 50;
        const std::size_t length = percent(rng) < 5 ? 150 + static_cast<std::size_t>(percent(rng)) * 3
                                                    : static_cast<std::size_t>(percent(rng) % 30);
        const std::string candidate = randomText(rng, length, asciiOnly);
        const auto query = randomQuery(rng, candidate);
        const auto expected = reference::match(query, candidate);
        const auto actual = match(query, candidate);
        ASSERT_EQ(actual.has_value(), expected.has_value())
            << "query " << Text::join(query, "|") << " in \"" << candidate << "\"";
        if (!expected) {
            continue;
        }
        ++matched;
        ASSERT_EQ(bits(actual->score), bits(expected->score))
            << actual->score << " vs " << expected->score << " for " << Text::join(query, "|") << " in \""
            << candidate << "\"";
        ASSERT_EQ(actual->positions, expected->positions)
            << "query " << Text::join(query, "|") << " in \"" << candidate << "\"";
    }
    // Both outcomes must have been exercised for the comparison to mean anything.
    EXPECT_GT(matched, rounds / 4);
    EXPECT_LT(matched, rounds);
}

} // namespace
} // namespace velto
