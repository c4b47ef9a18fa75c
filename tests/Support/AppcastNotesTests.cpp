#include "Support/AppcastNotes.hpp"

#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <date/date.h>

#include <chrono>

using namespace velto;
using AppcastNotes::Release;

namespace {

std::string feed(const std::string& items) {
    return R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:upfeed="http://www.example.org/xml-namespaces/upfeed">
<channel><title>Velto</title><description>channel text</description>
)" + items +
           "</channel></rss>";
}

std::vector<std::string> versions(const std::vector<Release>& releases) {
    std::vector<std::string> out;
    for (const auto& release : releases) {
        out.push_back(release.version);
    }
    return out;
}

std::chrono::sys_seconds utc(int y, unsigned m, unsigned d, int h, int min) {
    return std::chrono::time_point_cast<std::chrono::seconds>(
               date::sys_days{date::year{y} / date::month{m} / date::day{d}}) +
           std::chrono::hours{h} + std::chrono::minutes{min};
}

TEST(AppcastNotesParseTest, ReadsTheFieldsOfEachItemByTheirRules) {
    struct Case {
        const char* name;
        std::string item;
        std::vector<Release> expected;
    };
    const std::vector<Case> cases = {
        {"title only", "<item><title>1.4</title></item>", {{"1.4", std::nullopt, std::nullopt, "html", ""}}},
        {"enclosure attributes, title unused",
         R"(<item><title>Velto Two</title><enclosure url="x" upfeed:version="210" upfeed:shortVersionString="2.1"/></item>)",
         {{"2.1", "210", std::nullopt, "html", ""}}},
        {"element after the enclosure wins",
         R"(<item><title>2.1</title><enclosure upfeed:version="1"/><upfeed:version>210</upfeed:version></item>)",
         {{"2.1", "210", std::nullopt, "html", ""}}},
        {"element before the enclosure wins",
         R"(<item><upfeed:version>210</upfeed:version><enclosure upfeed:version="1"/><title>2.1</title></item>)",
         {{"2.1", "210", std::nullopt, "html", ""}}},
        {"short version element beats the attribute and the title",
         R"(<item><enclosure upfeed:shortVersionString="9"/><upfeed:shortVersionString> 3.0 </upfeed:shortVersionString><title>x</title></item>)",
         {{"3.0", std::nullopt, std::nullopt, "html", ""}}},
        {"empty short version drops the item, title or not",
         "<item><upfeed:shortVersionString>  </upfeed:shortVersionString><title>1.0</title></item>",
         {}},
        {"no version at all", "<item><description>notes</description></item>", {}},
        {"markdown format",
         R"(<item><title>1</title><description upfeed:format="markdown">*hi*</description></item>)",
         {{"1", std::nullopt, std::nullopt, "markdown", "*hi*"}}},
        {"description without format is html",
         "<item><title>1</title><description>&lt;b&gt;x&lt;/b&gt;</description></item>",
         {{"1", std::nullopt, std::nullopt, "html", "<b>x</b>"}}},
        {"CDATA trimmed outside, line breaks kept inside",
         "<item><title>1</title><description>\n  <![CDATA[<ul>\n<li>One</li>\n</ul>]]>\n  "
         "</description></item>",
         {{"1", std::nullopt, std::nullopt, "html", "<ul>\n<li>One</li>\n</ul>"}}},
        {"unescaped child elements leave no notes",
         "<item><title>1</title><description><p>Hi</p></description></item>",
         {{"1", std::nullopt, std::nullopt, "html", ""}}},
        {"RSS date",
         "<item><title>1</title><pubDate>Tue, 02 Dec 2025 10:00:00 +0000</pubDate></item>",
         {{"1", std::nullopt, utc(2025, 12, 2, 10, 0), "html", ""}}},
        {"date with an offset",
         "<item><title>1</title><pubDate>Wed, 03 Dec 2025 01:30:00 +0200</pubDate></item>",
         {{"1", std::nullopt, utc(2025, 12, 2, 23, 30), "html", ""}}},
        {"ISO date is no date",
         "<item><title>1</title><pubDate>2025-12-02</pubDate></item>",
         {{"1", std::nullopt, std::nullopt, "html", ""}}},
        {"names compared case-sensitively", "<item><Title>1</Title><TITLE>2</TITLE></item>", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppcastNotes::parse(feed(c.item)), c.expected) << c.name;
    }
}

TEST(AppcastNotesParseTest, OrdersNewestFirstByNumericVersionKeepingTiesInDocumentOrder) {
    auto releases =
        AppcastNotes::parse(feed("<item><title>1.9</title></item>"
                                 "<item><title>1.10</title><upfeed:version>a</upfeed:version></item>"
                                 "<item><title>1.2</title></item>"
                                 "<item><title>1.10</title><upfeed:version>b</upfeed:version></item>"
                                 "<item><title>1.10b</title></item>"));
    EXPECT_EQ(versions(releases), (std::vector<std::string>{"1.10b", "1.10", "1.10", "1.9", "1.2"}));
    EXPECT_EQ(releases[1].build, "a");
    EXPECT_EQ(releases[2].build, "b");
}

TEST(AppcastNotesParseTest, VersionComparison) {
    struct Case {
        const char* a;
        const char* b;
        bool newer;
    };
    const Case cases[] = {
        {"1.10", "1.9", true},
        {"1.9", "1.10", false},
        {"2.0", "1.99.9", true},
        {"1.0.1", "1.0", true},
        {"1.01", "1.1", false},
        {"1.1", "1.01", false},
        {"b", "a", true},
        {"B", "a", false},
        {"100000000000000000000", "99999999999999999999", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppcastNotes::isNewer(c.a, c.b), c.newer) << c.a << " vs " << c.b;
    }
}

TEST(AppcastNotesParseTest, BrokenAndForeignDocumentsKeepWhatWasFinished) {
    EXPECT_EQ(versions(AppcastNotes::parse("<rss><channel><item><title>1</title></item><item><title>2</ti")),
              (std::vector<std::string>{"1"}));
    EXPECT_EQ(versions(AppcastNotes::parse("<rss><item><title>3</title></item><item><title>4</title></rss>")),
              (std::vector<std::string>{"3"}));
    EXPECT_TRUE(
        AppcastNotes::parse("<!DOCTYPE html><html><body><h1>404 Not Found</h1></body></html>").empty());
    EXPECT_TRUE(AppcastNotes::parse("").empty());
    EXPECT_TRUE(AppcastNotes::parse("not xml at all").empty());
    EXPECT_TRUE(AppcastNotes::parse("\xff\xfe\x00<").empty());
}

TEST(AppcastNotesParseTest, EntityBombsAreStoppedAndExternalEntitiesNeverRead) {
    // Ten levels of ten: a billion copies if expanded.
    std::string bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE rss [\n<!ENTITY l0 \"lol\">\n";
    for (int level = 1; level <= 9; ++level) {
        bomb += "<!ENTITY l" + std::to_string(level) + " \"";
        for (int k = 0; k < 10; ++k) {
            bomb += "&l" + std::to_string(level - 1) + ";";
        }
        bomb += "\">\n";
    }
    bomb += "]>\n<rss><channel><item><title>1</title><description>&l9;</description></item></channel></rss>";
    auto releases = AppcastNotes::parse(bomb);
    EXPECT_TRUE(releases.empty()); // the parse stops inside the item
    // A small internal entity still reads.
    auto small =
        AppcastNotes::parse("<!DOCTYPE rss [<!ENTITY v \"2.5\">]><rss><item><title>&v;</title></item></rss>");
    EXPECT_EQ(versions(small), (std::vector<std::string>{"2.5"}));
    // External entities, general or parameter, are never fetched: their text never appears.
    auto secret = std::string(VELTO_FIXTURES) + "/feeds/secret.txt";
    auto external = AppcastNotes::parse("<!DOCTYPE rss [<!ENTITY x SYSTEM \"file://" + secret +
                                        "\"><!ENTITY % p SYSTEM \"file://" + secret +
                                        "\"> %p;]><rss><item><title>1</title><description>a&x;b</description>"
                                        "</item></rss>");
    ASSERT_EQ(external.size(), 1U);
    EXPECT_EQ(external[0].notes.find("SECRET"), std::string::npos);
    EXPECT_EQ(external[0].notes.substr(0, 1), "a");
}

class AppcastNotesFetchTest : public ::testing::Test {
protected:
    SimPlatform sim;
    std::optional<AppcastNotes::FetchResult> result;
    void fetch(int limit = 5) {
        AppcastNotes::fetch(limit, [this](AppcastNotes::FetchResult r) { result = std::move(r); });
    }
};

TEST_F(AppcastNotesFetchTest, FeedAddressFromDefaultsThenBuiltInOnlyWhenWeb) {
    struct Case {
        std::optional<std::string> defaults;
        std::optional<std::string> builtIn;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, "https://velto.example/feed.xml", "https://velto.example/feed.xml"},
        {"http://mirror.example/f.xml", "https://velto.example/feed.xml", "http://mirror.example/f.xml"},
        {"", "https://velto.example/feed.xml", std::nullopt},
        {"file:///etc/passwd", "https://velto.example/feed.xml", std::nullopt},
        {std::nullopt, "ftp://velto.example/feed.xml", std::nullopt},
        {"javascript:alert(1)", std::nullopt, std::nullopt},
        {"https://", std::nullopt, std::nullopt},
        {"not a url", std::nullopt, std::nullopt},
        {"HTTPS://velto.example/feed.xml", std::nullopt, "HTTPS://velto.example/feed.xml"},
    };
    for (const auto& c : cases) {
        sim.userDefaults().remove(AppcastNotes::feedURLKey);
        sim.application().info.erase(AppcastNotes::feedURLKey);
        if (c.defaults) {
            sim.userDefaults().set(AppcastNotes::feedURLKey, *c.defaults);
        }
        if (c.builtIn) {
            sim.application().info[AppcastNotes::feedURLKey] = *c.builtIn;
        }
        EXPECT_EQ(AppcastNotes::feedURL(), c.expected)
            << c.defaults.value_or("-") << " / " << c.builtIn.value_or("-");
    }
}

TEST_F(AppcastNotesFetchTest, NoAddressFailsAtOnceWithoutDownloading) {
    sim.userDefaults().set(AppcastNotes::feedURLKey, "");
    sim.application().info[AppcastNotes::feedURLKey] = "https://velto.example/feed.xml";
    fetch();
    ASSERT_TRUE(result);
    EXPECT_EQ(std::get<AppcastNotes::FetchError>(*result), AppcastNotes::FetchError::noFeedURL);
    EXPECT_TRUE(sim.http().requested.empty());
}

TEST_F(AppcastNotesFetchTest, DownloadsWithTheLimitsAndTakesTheNewestFew) {
    sim.application().info[AppcastNotes::feedURLKey] = "https://velto.example/feed.xml";
    std::string items;
    for (int minor = 1; minor <= 8; ++minor) {
        items += "<item><title>1." + std::to_string(minor) + "</title></item>";
    }
    fetch(5);
    EXPECT_FALSE(result);
    ASSERT_EQ(sim.http().requested, (std::vector<std::string>{"https://velto.example/feed.xml"}));
    ASSERT_EQ(sim.http().requestedLimits.size(), 1U);
    EXPECT_EQ(sim.http().requestedLimits[0].timeout, std::chrono::seconds(15));
    EXPECT_EQ(sim.http().requestedLimits[0].maxBodyBytes, 4U * 1024 * 1024);
    // The status is not looked at: the body is the feed.
    sim.http().respond({500, feed(items), std::nullopt});
    ASSERT_TRUE(result);
    EXPECT_EQ(versions(std::get<std::vector<Release>>(*result)),
              (std::vector<std::string>{"1.8", "1.7", "1.6", "1.5", "1.4"}));

    result.reset();
    fetch(5);
    sim.http().respond(
        {200, feed("<item><title>1</title></item><item><title>2</title></item>"), std::nullopt});
    EXPECT_EQ(versions(std::get<std::vector<Release>>(*result)), (std::vector<std::string>{"2", "1"}));
}

TEST_F(AppcastNotesFetchTest, ADownloadFailureComesBackWithItsText) {
    sim.application().info[AppcastNotes::feedURLKey] = "https://velto.example/feed.xml";
    fetch();
    sim.http().respond({0, "", std::string("Host velto.example not found")});
    ASSERT_TRUE(result);
    EXPECT_EQ(std::get<AppcastNotes::DownloadFailure>(*result).description, "Host velto.example not found");
}

TEST(AppcastNotesReleaseTest, IdentifierJoinsVersionAndBuild) {
    EXPECT_EQ((Release{"2.1", "210", std::nullopt, "html", ""}.id()), "2.1:210");
    EXPECT_EQ((Release{"2.1", std::nullopt, std::nullopt, "html", ""}.id()), "2.1:");
}

} // namespace
