#include "Platform/Linux/LinuxHttp.hpp"
#include "Platform/Linux/LinuxPlatform.hpp"
#include "Support/AppcastNotes.hpp"

#include "Platform/Linux/LinuxTestSupport.hpp"
#include "Platform/Linux/LoopbackHttpServer.hpp"

#include <gtest/gtest.h>

namespace velto {
namespace {

using test::LoopbackHttpServer;

const std::string goodFeed = R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:upfeed="http://www.example.org/xml-namespaces/upfeed"><channel><title>Velto</title>
<item><title>Velto 0.2.0</title><upfeed:shortVersionString>0.2.0</upfeed:shortVersionString>
<pubDate>Tue, 02 Dec 2025 10:00:00 +0000</pubDate>
<description><![CDATA[<p>New: <b>bangs</b> for <a href="https://velto.example/bangs">more sites</a>.</p>]]></description>
<enclosure url="https://velto.example/velto-0.2.0.tar.gz" upfeed:version="200" length="1"/></item>
<item><title>Velto 0.1.0</title><upfeed:shortVersionString>0.1.0</upfeed:shortVersionString>
<description upfeed:format="markdown">## Fixes
- The launcher keeps its place.</description></item>
</channel></rss>)";

class LinuxHttpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::ensureApplication(); }

    HttpResponse get(const std::string& path, HttpLimits limits = {}) {
        std::optional<HttpResponse> response;
        http.get(server.url(path), limits, [&](HttpResponse r) { response = std::move(r); });
        EXPECT_TRUE(test::processEventsUntil([&] { return response.has_value(); }));
        return response.value_or(HttpResponse{});
    }

    LoopbackHttpServer server;
    LinuxHttp http;
};

TEST_F(LinuxHttpTest, AnswersWithStatusAndBodyAnErrorPageIncluded) {
    server.respond("/feed.xml", 200, goodFeed);
    auto good = get("/feed.xml", AppcastNotes::feedLimits);
    EXPECT_EQ(good.statusCode, 200);
    EXPECT_EQ(good.body, goodFeed);
    EXPECT_EQ(good.error, std::nullopt);

    auto missing = get("/gone.xml");
    EXPECT_EQ(missing.statusCode, 404);
    EXPECT_EQ(missing.body, "<html><body>No such page</body></html>");
    EXPECT_EQ(missing.error, std::nullopt);
}

TEST_F(LinuxHttpTest, AStalledTransferEndsAtTheTimeOut) {
    server.stall("/stall.xml");
    // The same mechanism as the feed's 15 s, shortened so the test does not wait that long.
    auto stalled = get("/stall.xml", HttpLimits{std::chrono::milliseconds(300), 0});
    EXPECT_EQ(stalled.error, "The server did not answer within 0.3 seconds.");
    EXPECT_EQ(stalled.statusCode, 0);
    EXPECT_TRUE(stalled.body.empty());
}

TEST_F(LinuxHttpTest, ABodyPastTheCapIsRefusedWhetherAnnouncedOrNot) {
    const std::string big(5 * 1024 * 1024, 'x');
    server.respond("/announced.xml", 200, big);
    // No length given: the body runs until the connection closes.
    server.respondRaw("/endless.xml", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big);
    for (const char* path : {"/announced.xml", "/endless.xml"}) {
        auto refused = get(path, AppcastNotes::feedLimits);
        EXPECT_EQ(refused.error, "The response is larger than 4 MB.") << path;
        EXPECT_TRUE(refused.body.empty()) << path;
    }
    // Just at the cap is fine.
    server.respond("/exact.xml", 200, std::string(4 * 1024 * 1024, 'y'));
    auto exact = get("/exact.xml", AppcastNotes::feedLimits);
    EXPECT_EQ(exact.error, std::nullopt);
    EXPECT_EQ(exact.body.size(), 4U * 1024 * 1024);
}

TEST_F(LinuxHttpTest, RedirectsOnlyToWebAddresses) {
    server.respond("/moved.xml", 302, "", "Location: file:///etc/passwd\r\n");
    auto refused = get("/moved.xml");
    EXPECT_EQ(refused.error, "The server redirected the request to an address that is not http or https.");
    EXPECT_EQ(refused.body.find("root:"), std::string::npos);

    server.respond("/feed.xml", 200, goodFeed);
    server.respond("/old.xml", 302, "", "Location: " + server.url("/feed.xml") + "\r\n");
    auto followed = get("/old.xml");
    EXPECT_EQ(followed.error, std::nullopt);
    EXPECT_EQ(followed.body, goodFeed);
}

// The feed reader against the real network code, on the real platform.
class FeedOverLoopbackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::ensureApplication(); }
    void SetUp() override { Platform::install(&platform); }
    void TearDown() override { Platform::install(nullptr); }

    AppcastNotes::FetchResult fetch(const std::string& path, HttpLimits limits = AppcastNotes::feedLimits) {
        platform.userDefaults().set(AppcastNotes::feedURLKey, server.url(path));
        std::optional<AppcastNotes::FetchResult> result;
        AppcastNotes::fetch(
            5, [&](AppcastNotes::FetchResult r) { result = std::move(r); }, limits);
        EXPECT_TRUE(test::processEventsUntil([&] { return result.has_value(); }));
        return result.value_or(AppcastNotes::FetchResult{AppcastNotes::DownloadFailure{"no answer"}});
    }

    test::TemporaryFolder folder;
    test::ScopedEnvironment config{"XDG_CONFIG_HOME", folder / "config"};
    test::ScopedEnvironment data{"XDG_DATA_HOME", folder / "data"};
    LinuxPlatform platform;
    LoopbackHttpServer server;
};

TEST_F(FeedOverLoopbackTest, ReadsTheHtmlAndMarkdownReleasesNewestFirst) {
    server.respond("/feed.xml", 200, goodFeed);
    auto releases = std::get<std::vector<AppcastNotes::Release>>(fetch("/feed.xml"));
    ASSERT_EQ(releases.size(), 2U);
    EXPECT_EQ(releases[0].version, "0.2.0");
    EXPECT_EQ(releases[0].build, "200");
    EXPECT_EQ(releases[0].format, "html");
    EXPECT_EQ(releases[0].notes,
              "<p>New: <b>bangs</b> for <a href=\"https://velto.example/bangs\">more sites</a>.</p>");
    EXPECT_TRUE(releases[0].date);
    EXPECT_EQ(releases[1].version, "0.1.0");
    EXPECT_EQ(releases[1].format, "markdown");
    EXPECT_EQ(releases[1].notes, "## Fixes\n- The launcher keeps its place.");
}

TEST_F(FeedOverLoopbackTest, ANotFoundPageIsAFeedWithoutReleases) {
    auto releases = std::get<std::vector<AppcastNotes::Release>>(fetch("/nowhere.xml"));
    EXPECT_TRUE(releases.empty());
}

TEST_F(FeedOverLoopbackTest, StallsOversizedBodiesAndFileRedirectsFailWithTheirText) {
    server.stall("/stall.xml");
    EXPECT_EQ(
        std::get<AppcastNotes::DownloadFailure>(fetch("/stall.xml", {std::chrono::milliseconds(200), 1024}))
            .description,
        "The server did not answer within 0.2 seconds.");
    server.respond("/big.xml", 200, goodFeed + std::string(5 * 1024 * 1024, ' '));
    EXPECT_EQ(std::get<AppcastNotes::DownloadFailure>(fetch("/big.xml")).description,
              "The response is larger than 4 MB.");
    server.respond("/moved.xml", 301, "", "Location: file:///etc/passwd\r\n");
    EXPECT_TRUE(std::holds_alternative<AppcastNotes::DownloadFailure>(fetch("/moved.xml")));
}

} // namespace
} // namespace velto
