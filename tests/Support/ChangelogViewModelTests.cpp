#include "Support/ChangelogViewModel.hpp"

#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

using namespace velto;
using Kind = ChangelogViewModel::Kind;

namespace {

std::string feedOf(const std::string& items) {
    return "<rss xmlns:upfeed=\"http://www.example.org/xml-namespaces/upfeed\"><channel>" + items +
           "</channel></rss>";
}

class ChangelogViewModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim.application().info[AppcastNotes::feedURLKey] = "https://velto.example/feed.xml";
    }

    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (const auto& entry : model.phase.get().entries) {
            out.push_back(entry.title);
        }
        return out;
    }

    SimPlatform sim;
    ChangelogViewModel model{std::string("1.2.0")};
};

TEST_F(ChangelogViewModelTest, LoadsOnceWhenShownAndMarksTheInstalledRelease) {
    EXPECT_EQ(model.phase.get().kind, Kind::loading);
    model.appear();
    model.appear(); // shown again while loading: still one download
    ASSERT_EQ(sim.http().requested.size(), 1U);
    std::string items;
    for (int minor = 0; minor < 8; ++minor) {
        items += "<item><title>1." + std::to_string(minor) + "</title></item>";
    }
    items += "<item><title>1.2.0</title><pubDate>Tue, 02 Dec 2025 10:00:00 +0000</pubDate>"
             "<description upfeed:format=\"markdown\">## Fixes</description></item>";
    sim.http().respond({200, feedOf(items), std::nullopt});
    const auto& phase = model.phase.get();
    ASSERT_EQ(phase.kind, Kind::loaded);
    EXPECT_EQ(titles(),
              (std::vector<std::string>{"Velto 1.7", "Velto 1.6", "Velto 1.5", "Velto 1.4", "Velto 1.3"}));
    for (const auto& entry : phase.entries) {
        EXPECT_FALSE(entry.isInstalled) << entry.title;
    }
    model.appear(); // shown again after loading: no new download
    EXPECT_EQ(sim.http().requested.size(), 1U);
}

TEST_F(ChangelogViewModelTest, EntriesCarryTheMarkTheDateAndTheNotes) {
    model.appear();
    sim.http().respond({200,
                        feedOf("<item><title>1.2.0</title><upfeed:version>120</upfeed:version>"
                               "<pubDate>Tue, 02 Dec 2025 10:00:00 +0000</pubDate>"
                               "<description upfeed:format=\"markdown\">## Fixes</description></item>"
                               "<item><title>1.2</title><description></description></item>"),
                        std::nullopt});
    const auto& entries = model.phase.get().entries;
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].id, "1.2.0:120");
    EXPECT_EQ(entries[0].title, "Velto 1.2.0");
    EXPECT_TRUE(entries[0].isInstalled);
    EXPECT_EQ(entries[0].dateText, "Dec 2, 2025");
    ASSERT_TRUE(entries[0].notes);
    EXPECT_EQ(entries[0].notes->string(), "Fixes");
    EXPECT_TRUE(entries[0].notes->runs[0].bold);
    // 1.2 is not 1.2.0; no date and no notes.
    EXPECT_EQ(entries[1].id, "1.2:");
    EXPECT_FALSE(entries[1].isInstalled);
    EXPECT_EQ(entries[1].dateText, std::nullopt);
    EXPECT_EQ(entries[1].notes, std::nullopt);
}

TEST_F(ChangelogViewModelTest, TheDateFollowsTheUserLocaleAndZone) {
    sim.locale().set(UserLocale{"de_DE", "gregorian", "Pacific/Auckland", {"de-DE"}});
    model.appear();
    sim.http().respond(
        {200, feedOf("<item><title>1</title><pubDate>Tue, 02 Dec 2025 20:00:00 +0000</pubDate></item>"),
         std::nullopt});
    // 20:00 UTC is already the next morning in Auckland.
    EXPECT_EQ(model.phase.get().entries.at(0).dateText, "3. Dez. 2025");
}

TEST_F(ChangelogViewModelTest, FailuresSayWhyAndTryAgainLoadsAgain) {
    struct Case {
        const char* name;
        std::optional<HttpResponse> response; // none: no feed configured
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no feed", std::nullopt, "No update feed is configured."},
        {"network", HttpResponse{0, "", std::string("Connection refused")}, "Connection refused"},
        {"no items", HttpResponse{200, feedOf(""), std::nullopt}, "The feed has no releases in it."},
        {"error page", HttpResponse{404, "<html><body>Not Found</body></html>", std::nullopt},
         "The feed has no releases in it."},
    };
    for (const auto& c : cases) {
        ChangelogViewModel fresh{std::nullopt};
        if (!c.response) {
            sim.userDefaults().set(AppcastNotes::feedURLKey, "");
        } else {
            sim.userDefaults().remove(AppcastNotes::feedURLKey);
        }
        fresh.appear();
        if (c.response) {
            ASSERT_TRUE(sim.http().respond(*c.response)) << c.name;
        }
        EXPECT_EQ(fresh.phase.get().kind, Kind::failed) << c.name;
        EXPECT_EQ(fresh.phase.get().message, c.message) << c.name;
    }

    sim.userDefaults().remove(AppcastNotes::feedURLKey);
    model.appear();
    sim.http().respond({0, "", std::string("Connection refused")});
    ASSERT_EQ(model.phase.get().kind, Kind::failed);
    model.tryAgain();
    EXPECT_EQ(model.phase.get().kind, Kind::loading);
    sim.http().respond({200, feedOf("<item><title>1.3</title></item>"), std::nullopt});
    EXPECT_EQ(titles(), (std::vector<std::string>{"Velto 1.3"}));
}

TEST_F(ChangelogViewModelTest, AnswersForAGoneModelAreDropped) {
    auto gone = std::make_unique<ChangelogViewModel>(std::nullopt);
    gone->appear();
    gone.reset();
    EXPECT_TRUE(sim.http().respond({200, feedOf("<item><title>1</title></item>"), std::nullopt}));
}

TEST_F(ChangelogViewModelTest, OnlyWebAndMailLinksAreOpened) {
    model.openLink("https://velto.example/notes");
    model.openLink("mailto:team@velto.example");
    model.openLink("file:///etc/passwd");
    model.openLink("javascript:alert(1)");
    EXPECT_EQ(sim.workspace().openedURLs,
              (std::vector<std::string>{"https://velto.example/notes", "mailto:team@velto.example"}));
}

} // namespace
