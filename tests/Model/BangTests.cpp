#include "Model/Bang.hpp"

#include "Base/Json.hpp"
#include "Base/Uuid.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velto {
namespace {

using std::nullopt;
using std::optional;
using std::string;

Bang bang(string keyword, string urlTemplate = "https://example.com/?q={query}") {
    return Bang(std::move(keyword), "Name", std::move(urlTemplate));
}

TEST(BangStarters, TheSixInOrder) {
    const auto& starters = Bang::starters();
    struct Expected {
        string keyword;
        string name;
        string pathAndQuery;
    };
    const std::vector<Expected> expected = {
        {"g", "Google", "/search?q={query}"},
        {"d", "DuckDuckGo", "/?q={query}"},
        {"w", "Wikipedia", "/w/index.php?search={query}"},
        {"gh", "GitHub", "/search?q={query}"},
        {"yt", "YouTube", "/results?search_query={query}"},
        {"map", "Apple Maps", "/?q={query}"},
    };
    ASSERT_EQ(starters.size(), expected.size());
    std::set<string> ids;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(starters[i].keyword, expected[i].keyword);
        EXPECT_EQ(starters[i].name, expected[i].name);
        const string& t = starters[i].urlTemplate;
        EXPECT_EQ(t.rfind("https://", 0), 0u) << t;
        EXPECT_TRUE(t.size() > expected[i].pathAndQuery.size() &&
                    t.compare(t.size() - expected[i].pathAndQuery.size(), string::npos,
                              expected[i].pathAndQuery) == 0)
            << t;
        EXPECT_TRUE(Uuid::isValid(starters[i].id()));
        ids.insert(starters[i].id());
    }
    EXPECT_EQ(ids.size(), 6u);
    // The same run always gets the same identifiers.
    EXPECT_EQ(&Bang::starters(), &starters);
    EXPECT_EQ(Bang::starters()[0].id(), starters[0].id());
}

TEST(BangStarters, EveryStarterFillsToAURL) {
    for (const Bang& b : Bang::starters()) {
        EXPECT_TRUE(b.url("rust lang").has_value()) << b.urlTemplate;
    }
}

TEST(BangValue, NewBangsAreEmptyWithFreshIdentifiers) {
    const Bang a;
    const Bang b;
    EXPECT_EQ(a.keyword, "");
    EXPECT_EQ(a.name, "");
    EXPECT_EQ(a.urlTemplate, "");
    EXPECT_TRUE(Uuid::isValid(a.id()));
    EXPECT_NE(a.id(), b.id());
    EXPECT_NE(a, b);
    // Equality compares every field, the identifier included.
    Bang c = a;
    EXPECT_EQ(c, a);
    c.name = "x";
    EXPECT_NE(c, a);
}

TEST(BangMatch, LongestKeywordWinsAndTermsAreTrimmed) {
    struct Case {
        string query;
        optional<string> keyword; // none: no match
        string argument;
    };
    const std::vector<Case> cases = {
        {"  G  ", "g", ""},      {"gh   rust lang ", "gh", "rust lang"},
        {"gh", "gh", ""},        {"gh rust", "gh", "rust"},
        {"g rust", "g", "rust"}, {"G Rust", "g", "Rust"},
        {"ghost", nullopt, ""},  {"g\trust", nullopt, ""},
        {"   ", nullopt, ""},    {"", nullopt, ""},
        {"\t", nullopt, ""},     {"map coffee near me", "map", "coffee near me"},
        {"MAP", "map", ""},      {"yt ", "yt", ""},
        {"w a\tb", "w", "a\tb"}, {"x y", nullopt, ""},
    };
    for (const auto& c : cases) {
        const auto m = Bang::match(c.query, Bang::starters());
        if (!c.keyword) {
            EXPECT_EQ(m, nullopt) << c.query;
            continue;
        }
        ASSERT_TRUE(m.has_value()) << c.query;
        EXPECT_EQ(m->bang.keyword, *c.keyword) << c.query;
        EXPECT_EQ(m->argument, c.argument) << c.query;
    }
}

TEST(BangMatch, ListOrderBreaksTiesAndOddKeywordsNeverMatch) {
    const std::vector<Bang> bangs = {bang(""), bang("ab"), bang("AB"), bang(" g"), bang("g g")};
    auto m = Bang::match("ab x", bangs);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->bang.id(), bangs[1].id());
    EXPECT_EQ(m->argument, "x");
    // An empty keyword is skipped; one with a leading space can never be at the start of a trimmed query.
    EXPECT_EQ(Bang::match("x", bangs), nullopt);
    EXPECT_EQ(Bang::match("g", bangs), nullopt);
    EXPECT_EQ(Bang::match("g x", bangs), nullopt);
    // A keyword holding a space still matches as stored.
    m = Bang::match("G G rust", bangs);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->bang.id(), bangs[4].id());
    EXPECT_EQ(m->argument, "rust");
    EXPECT_EQ(Bang::match("anything", {}), nullopt);
}

TEST(BangMatch, CountsKeywordLengthInCharacters) {
    // "é" written as e and a combining accent is one character: the argument starts after it.
    const std::vector<Bang> bangs = {bang("e\u0301t"), bang("\u00C9")};
    auto m = Bang::match("e\u0301t caf\u00e9", bangs);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->bang.id(), bangs[0].id());
    EXPECT_EQ(m->argument, "caf\u00e9");
    m = Bang::match("\u00E9 x", bangs);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->bang.id(), bangs[1].id());
    EXPECT_EQ(m->argument, "x");
}

class BangURL : public ::testing::Test {
protected:
    SimPlatform sim;
};

TEST_F(BangURL, FillsPlaceholdersEncodedOverTheUnreservedSet) {
    struct Case {
        string urlTemplate;
        string argument;
        optional<string> clipboard;
        optional<string> expected; // none: no URL
    };
    const std::vector<Case> cases = {
        {"https://x.com/?q={query}", "a b", nullopt, "https://x.com/?q=a%20b"},
        {"https://x.com/{query}/?q={query}", "a b", nullopt, "https://x.com/a%20b/?q=a%20b"},
        {"https://x.com/?q={query}", "AT&T c++ a/b", nullopt, "https://x.com/?q=AT%26T%20c%2B%2B%20a%2Fb"},
        {"https://x.com/?q={query}", " kept ", nullopt, "https://x.com/?q=%20kept%20"},
        {"https://x.com/?q={query}", "{clipboard}", "clip", "https://x.com/?q=%7Bclipboard%7D"},
        {"https://x.com/?q={query}", "", nullopt, "https://x.com/?q="},
        {"https://x.com/?q={query}", "日本", nullopt, "https://x.com/?q=%E6%97%A5%E6%9C%AC"},
        {"https://x.com/?c={clipboard}&q={query}", "a", "b&c", "https://x.com/?c=b%26c&q=a"},
        {"https://x.com/bookmark", "ignored", nullopt, "https://x.com/bookmark"},
        // A capital Q is no placeholder: it stays, and a brace makes no URL.
        {"https://x.com/?q={Query}", "a", nullopt, nullopt},
        {"not a url {query}", "a", nullopt, nullopt},
        {"", "a", nullopt, nullopt},
    };
    for (const auto& c : cases) {
        const auto address = bang("k", c.urlTemplate).url(c.argument, c.clipboard);
        if (!c.expected) {
            EXPECT_EQ(address, nullopt) << c.urlTemplate;
            continue;
        }
        ASSERT_TRUE(address.has_value()) << c.urlTemplate;
        EXPECT_EQ(address->text, *c.expected) << c.urlTemplate;
    }
}

TEST_F(BangURL, ClipboardComesFromThePasteboardOnlyWhenNeeded) {
    const Bang clip = bang("c", "https://x.com/?q={clipboard}");
    sim.pasteboard().setText("hello world");
    EXPECT_EQ(clip.url("")->text, "https://x.com/?q=hello%20world");
    // A passed text wins over the pasteboard.
    EXPECT_EQ(clip.url("", string("mine"))->text, "https://x.com/?q=mine");
    // With nothing on the pasteboard the placeholder is removed.
    sim.pasteboard().setText(nullopt);
    EXPECT_EQ(clip.url("")->text, "https://x.com/?q=");
}

TEST(BangProblems, ReportsBlankAndRepeatedKeywords) {
    struct Case {
        std::vector<string> keywords;
        std::vector<string> expected;
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{"g", "d"}, {}},
        {{""}, {"a keyword is blank or contains a space"}},
        {{"", "  ", "a b", "ok"}, {"a keyword is blank or contains a space"}},
        {{"G", "g", "w", "W"}, {"g, w appear more than once"}},
        {{"ab", "AB"}, {"ab appear more than once"}},
        {{"z", "z", "a", "a", "m"}, {"a, z appear more than once"}},
        // Trimmed it is "g": not flagged as blank, and not the same keyword as "g" either.
        {{" g", "g"}, {}},
        {{"", "x", "X"}, {"a keyword is blank or contains a space", "x appear more than once"}},
        // Blank or spaced keywords take no part in the repeats.
        {{"a b", "a b"}, {"a keyword is blank or contains a space"}},
        // Canonically equal spellings are one keyword.
        {{"\u00e9", "e\u0301"}, {"\u00e9 appear more than once"}},
    };
    for (const auto& c : cases) {
        std::vector<Bang> bangs;
        for (const auto& k : c.keywords) {
            bangs.push_back(bang(k));
        }
        EXPECT_EQ(Bang::problems(bangs), c.expected) << ::testing::PrintToString(c.keywords);
    }
    // A list with one new, empty bang.
    EXPECT_EQ(Bang::problems({Bang()}), std::vector<string>{"a keyword is blank or contains a space"});
}

TEST(BangCoding, RoundTripsEveryField) {
    const std::vector<Bang> bangs = {Bang("g", "Google \"search\"", "https://g.com/?q={query}"),
                                     Bang("ü", "Ümlaut", "https://u.com/{clipboard}"), Bang()};
    const auto decoded = Bang::decodeList(Bang::encodeList(bangs));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, bangs);
    EXPECT_EQ(Bang::decodeList(Bang::encodeList({})), std::vector<Bang>{});
}

TEST(BangCoding, StoredFormHasTheFourKeys) {
    const Bang b("g", "Google", "https://g.com/?q={query}", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    const auto json = Json::parse(Bang::encodeList({b}));
    ASSERT_TRUE(json.has_value());
    ASSERT_TRUE(json->is_array());
    ASSERT_EQ(json->size(), 1u);
    EXPECT_EQ((*json)[0], (Json::Value{{"keyword", "g"},
                                       {"name", "Google"},
                                       {"template", "https://g.com/?q={query}"},
                                       {"id", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"}}));
}

TEST(BangCoding, OneBadElementMakesTheListUnreadable) {
    const string good =
        R"({"keyword":"g","name":"G","template":"t","id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"})";
    struct Case {
        string json;
        bool readable;
    };
    const std::vector<Case> cases = {
        {"[" + good + "]", true},
        {"[]", true},
        // Other keys are ignored; key order means nothing.
        {R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","template":"t","name":"G","keyword":"g","x":1}])",
         true},
        {"[" + good + R"(,{"keyword":"g","name":"G","template":"t"}])", false},
        {R"([{"keyword":"g","name":"G","template":"t","id":"not-a-uuid"}])", false},
        {R"([{"keyword":1,"name":"G","template":"t","id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"}])", false},
        {R"([{"keyword":"g","name":null,"template":"t","id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"}])",
         false},
        {"[" + good + ",42]", false},
        {good, false},
        {"{}", false},
        {"not json", false},
        {"", false},
        {"[" + good, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Bang::decodeList(c.json).has_value(), c.readable) << c.json;
    }
}

TEST(BangCoding, LowerCaseIdentifiersAreTakenInUpperCase) {
    const auto decoded = Bang::decodeList(
        R"([{"keyword":"g","name":"G","template":"t","id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f"}])");
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->size(), 1u);
    EXPECT_EQ((*decoded)[0].id(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
}

} // namespace
} // namespace velto
