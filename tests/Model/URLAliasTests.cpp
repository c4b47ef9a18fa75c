#include "Model/URLAlias.hpp"

#include "Base/Json.hpp"
#include "Base/Uuid.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velto {
namespace {

using std::nullopt;
using std::optional;
using std::string;

TEST(URLAliasResolve, AddsHttpsOnlyWithoutAScheme) {
    struct Case {
        string url;
        optional<string> expected;
    };
    const std::vector<Case> cases = {
        {"github.com/velto/velto", "https://github.com/velto/velto"},
        {"  example.com  ", "https://example.com"},
        {"\texample.com/a?b=c", "https://example.com/a?b=c"},
        {"https://mail.example.com", "https://mail.example.com"},
        {"mailto:me@example.com", "mailto:me@example.com"},
        {"myapp://open/thing", "myapp://open/thing"},
        // A host and port without a scheme read as a scheme of their own and are taken unchanged.
        {"localhost:8080", "localhost:8080"},
        {"", nullopt},
        {"   ", nullopt},
        {"example.com/a b", nullopt},
        {"exa mple", nullopt},
        {"bad url%", nullopt},
        {"%zz", nullopt},
    };
    for (const auto& c : cases) {
        const auto resolved = URLAlias("a", c.url).resolvedURL();
        if (!c.expected) {
            EXPECT_EQ(resolved, nullopt) << c.url;
            continue;
        }
        ASSERT_TRUE(resolved.has_value()) << c.url;
        EXPECT_EQ(resolved->text, *c.expected) << c.url;
    }
}

class URLAliasItems : public ::testing::Test {
protected:
    SimPlatform sim;
};

TEST_F(URLAliasItems, ItemOfAnAlias) {
    const auto item = URLAlias("  GH  ", "github.com/velto").launchItem();
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->id, "alias:gh");
    EXPECT_EQ(item->title, "GH");
    EXPECT_EQ(item->subtitle, "https://github.com/velto");
    EXPECT_EQ(item->kind, LaunchItem::Kind::url);
    EXPECT_EQ(item->icon.type, LaunchItem::Icon::Type::symbol);
    EXPECT_EQ(item->icon.value, "link");
    EXPECT_EQ(item->keywords, std::vector<string>{"GH"});
    EXPECT_EQ(item->accessory, "Alias");
    EXPECT_FALSE(item->isEphemeral);
    EXPECT_EQ(item->revealURL, nullopt);
}

TEST_F(URLAliasItems, RunningOpensTheResolvedURL) {
    const auto item = URLAlias("docs", " docs.example.com/start ").launchItem();
    ASSERT_TRUE(item.has_value());
    ASSERT_TRUE(static_cast<bool>(item->run));
    EXPECT_TRUE(sim.workspace().openedURLs.empty());
    item->run();
    EXPECT_EQ(sim.workspace().openedURLs, std::vector<string>{"https://docs.example.com/start"});
}

TEST_F(URLAliasItems, IconIsTheApplicationForTheScheme) {
    sim.workspace().setApplicationForScheme("mailto", "/Applications/Mail.app");
    sim.workspace().setApplicationForScheme("https", "/Applications/Browser.app");
    auto item = URLAlias("mail", "mailto:me@example.com").launchItem();
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->icon.type, LaunchItem::Icon::Type::file);
    EXPECT_EQ(item->icon.value, "/Applications/Mail.app");
    EXPECT_EQ(item->subtitle, "mailto:me@example.com");
    item = URLAlias("web", "example.com").launchItem();
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->icon.value, "/Applications/Browser.app");
    // No application for the scheme: the link symbol.
    item = URLAlias("x", "custom-app://thing").launchItem();
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->icon.type, LaunchItem::Icon::Type::symbol);
    EXPECT_EQ(item->icon.value, "link");
    item->run();
    EXPECT_EQ(sim.workspace().openedURLs, std::vector<string>{"custom-app://thing"});
}

TEST_F(URLAliasItems, UnusableAliasesGiveNoItem) {
    EXPECT_EQ(URLAlias("", "example.com").launchItem(), nullopt);
    EXPECT_EQ(URLAlias(" \t ", "example.com").launchItem(), nullopt);
    EXPECT_EQ(URLAlias("x", "example.com/a b").launchItem(), nullopt);
    EXPECT_EQ(URLAlias("x", "").launchItem(), nullopt);
    EXPECT_EQ(URLAlias().launchItem(), nullopt);
}

TEST_F(URLAliasItems, FirstOfEachIdentityWins) {
    const std::vector<URLAlias> aliases = {
        URLAlias("Docs", "docs.one.com"), URLAlias("", "blank.com"), URLAlias(" docs ", "docs.two.com"),
        URLAlias("mail", "mail.com"),     URLAlias("bad", "a b"),    URLAlias("MAIL", "other.com"),
    };
    const auto items = URLAlias::items(aliases);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, "alias:docs");
    EXPECT_EQ(items[0].title, "Docs");
    EXPECT_EQ(items[0].subtitle, "https://docs.one.com");
    EXPECT_EQ(items[1].id, "alias:mail");
    EXPECT_EQ(items[1].subtitle, "https://mail.com");
    EXPECT_TRUE(URLAlias::items({}).empty());
}

TEST_F(URLAliasItems, CanonicallyEqualAliasesShareOneIdentity) {
    const auto items = URLAlias::items({URLAlias("caf\u00e9", "a.com"), URLAlias("CAFE\u0301", "b.com")});
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].subtitle, "https://a.com");
}

TEST(URLAliasProblems, ReportsBlankAliasesBadURLsAndRepeats) {
    struct Case {
        std::vector<std::pair<string, string>> rows;
        std::vector<string> expected;
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{{"gh", "github.com"}}, {}},
        {{{"", ""}}, {"an alias is blank"}},
        {{{"x", "a b"}}, {"a URL is blank or contains a space"}},
        {{{"x", "  "}}, {"a URL is blank or contains a space"}},
        {{{"x", "  example.com  "}}, {}},
        {{{"Docs", "a.com"}, {"docs", "b.com"}}, {"docs appear more than once"}},
        {{{"Docs", "a.com"}, {"docs", "b.com"}, {"MAIL", "m.com"}, {"mail", "n.com"}},
         {"docs, mail appear more than once"}},
        {{{"", "a b"}, {"", ""}, {"ok", "ok.com"}}, {"an alias is blank"}},
        {{{"", "x.com"}, {"y", "a b"}, {" z", "z.com"}, {"Z ", "z.org"}},
         {"an alias is blank", "a URL is blank or contains a space", "z appear more than once"}},
    };
    for (const auto& c : cases) {
        std::vector<URLAlias> aliases;
        for (const auto& [alias, url] : c.rows) {
            aliases.emplace_back(alias, url);
        }
        EXPECT_EQ(URLAlias::problems(aliases), c.expected) << ::testing::PrintToString(c.rows);
    }
}

TEST(URLAliasCoding, RoundTripsEveryField) {
    const std::vector<URLAlias> aliases = {URLAlias("gh", "github.com"), URLAlias("ü", "ü.de"), URLAlias()};
    const auto decoded = URLAlias::decodeList(URLAlias::encodeList(aliases));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, aliases);

    const URLAlias a("gh", "github.com", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    const auto json = Json::parse(URLAlias::encodeList({a}));
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ(*json,
              (Json::Value::array({Json::Value{
                  {"alias", "gh"}, {"url", "github.com"}, {"id", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"}}})));
}

TEST(URLAliasCoding, OneBadElementMakesTheListUnreadable) {
    struct Case {
        string json;
        bool readable;
    };
    const std::vector<Case> cases = {
        {R"([{"alias":"a","url":"u","id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"}])", true},
        {R"([{"url":"u","id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f","alias":"a","extra":[]}])", true},
        {"[]", true},
        {R"([{"alias":"a","url":"u"}])", false},
        {R"([{"alias":"a","url":5,"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"}])", false},
        {R"([{"alias":"a","url":"u","id":"E621E1F8"}])", false},
        {R"(["a"])", false},
        {R"({"alias":"a"})", false},
        {"garbage", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(URLAlias::decodeList(c.json).has_value(), c.readable) << c.json;
    }
}

} // namespace
} // namespace velto
