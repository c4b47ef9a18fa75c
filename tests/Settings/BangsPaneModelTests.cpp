#include "Settings/BangsPaneModel.hpp"

#include "App/VeltoController.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include "FollowUpLog.hpp"

#include <gtest/gtest.h>

using namespace velto;

namespace {

class BangsPaneModelTest : public ::testing::Test {
protected:
    SimPlatform sim;
    VeltoSettings settings{sim.userDefaults()};
    FollowUpLog log;
    BangsPaneModel model{settings, log.followUp()};

    std::vector<std::string> keywords() const {
        std::vector<std::string> list;
        for (const auto& bang : settings.bangs()) {
            list.push_back(bang.keyword);
        }
        return list;
    }
    // The list as the store has written it.
    std::vector<Bang> stored() {
        auto value = sim.userDefaults().storedValue("bangs");
        if (!value || !value->asData()) {
            return {};
        }
        const auto& bytes = value->asData()->bytes;
        return Bang::decodeList(std::string(bytes.begin(), bytes.end())).value_or(std::vector<Bang>{});
    }
};

} // namespace

TEST_F(BangsPaneModelTest, ChoosingAnEngineStoresItAndRefreshes) {
    model.setEngine(WebSearchEngine::kagi);
    EXPECT_EQ(settings.searchEngine(), WebSearchEngine::kagi);
    EXPECT_EQ(sim.userDefaults().storedValue("searchEngine"), PropertyValue("kagi"));
    EXPECT_EQ(model.engine(), WebSearchEngine::kagi);
    EXPECT_EQ(log.calls, std::vector<std::string>{"refresh"});
}

TEST_F(BangsPaneModelTest, ListEditsWriteTheWholeListAtOnceAndRefreshNothing) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> keywords;
    };
    settings.bangs.set({Bang("a", "A", "https://a.example/?q={query}"), Bang("b", "B", "https://b.example/"),
                        Bang("c", "C", "https://c.example/{query}")});
    const std::string second = settings.bangs()[1].id();
    const Case cases[] = {
        {"add an empty row at the end", [&] { model.bangs().add(); }, {"a", "b", "c", ""}},
        {"type into a field, as typed",
         [&] { model.bangs().edit(second, &Bang::keyword, " B x"); },
         {"a", " B x", "c", ""}},
        {"remove the middle row", [&] { model.bangs().remove(second); }, {"a", "c", ""}},
        {"restore the starters", [&] { model.restoreDefaults(); }, {"g", "d", "w", "gh", "yt", "map"}},
    };
    for (const auto& c : cases) {
        const auto writes = sim.userDefaults().writeCount();
        c.act();
        EXPECT_EQ(keywords(), c.keywords) << c.name;
        EXPECT_EQ(stored(), settings.bangs()) << c.name;
        EXPECT_EQ(sim.userDefaults().writeCount(), writes + 1) << c.name;
    }
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(settings.bangs(), Bang::starters());
}

TEST_F(BangsPaneModelTest, EveryKeystrokeWritesAndAnEditThatChangesNothingDoesNot) {
    settings.bangs.set({Bang("", "", "")});
    const std::string id = settings.bangs()[0].id();
    const auto writes = sim.userDefaults().writeCount();
    model.bangs().edit(id, &Bang::name, "W");
    model.bangs().edit(id, &Bang::name, "Wi");
    model.bangs().edit(id, &Bang::urlTemplate, "https://");
    EXPECT_EQ(sim.userDefaults().writeCount(), writes + 3);
    model.bangs().edit(id, &Bang::name, "Wi");           // the same text
    model.bangs().edit("no-such-row", &Bang::name, "x"); // a row already gone
    model.bangs().remove("no-such-row");
    EXPECT_EQ(sim.userDefaults().writeCount(), writes + 3);
    EXPECT_EQ(settings.bangs()[0].name, "Wi");
    EXPECT_EQ(settings.bangs()[0].urlTemplate, "https://");
    EXPECT_EQ(settings.bangs()[0].id(), id);
}

TEST_F(BangsPaneModelTest, WarningLines) {
    struct Case {
        const char* name;
        std::vector<std::string> keywords;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"an empty list", {}, {}},
        {"all usable", {"g", "d"}, {}},
        {"a fresh empty row", {"g", ""}, {"Ignored: a keyword is blank or contains a space."}},
        {"a space inside", {"g s"}, {"Ignored: a keyword is blank or contains a space."}},
        {"case only", {"G", "g"}, {"Ignored: g appear more than once."}},
        {"both, in order",
         {"yt", "", "YT", "b", "B"},
         {"Ignored: a keyword is blank or contains a space.", "Ignored: b, yt appear more than once."}},
    };
    for (const auto& c : cases) {
        std::vector<Bang> list;
        for (const auto& keyword : c.keywords) {
            list.emplace_back(keyword, "Name", "https://example.com/?q={query}");
        }
        settings.bangs.set(list);
        EXPECT_EQ(model.warnings(), c.warnings) << c.name;
    }
}

TEST_F(BangsPaneModelTest, AnAddedRowIsWarnedAboutUntilItHasAKeyword) {
    settings.bangs.set({});
    model.bangs().add();
    EXPECT_EQ(model.warnings(), std::vector<std::string>{"Ignored: a keyword is blank or contains a space."});
    model.bangs().edit(settings.bangs()[0].id(), &Bang::keyword, "ddg");
    EXPECT_TRUE(model.warnings().empty());
}

TEST_F(BangsPaneModelTest, TheFooterExplainsTheKeywordAndThePlaceholders) {
    EXPECT_EQ(
        BangsPaneModel::explanation(),
        "Type the keyword, a space, then your terms \u2014 \u201cg swift\u201d. {query} is what you type "
        "after the keyword, and {clipboard} is the current clipboard contents. Substitutions are "
        "URL-encoded. A template with no {query} is just a bookmark, opened by typing its keyword alone.");
}

TEST_F(BangsPaneModelTest, TheObserverHearsOfTheEngineAndEveryListChange) {
    int changes = 0;
    auto subscription = model.observe([&] { ++changes; });
    model.setEngine(WebSearchEngine::bing);
    model.setEngine(WebSearchEngine::bing); // unchanged
    model.bangs().add();
    model.bangs().edit(settings.bangs().back().id(), &Bang::keyword, "x");
    EXPECT_EQ(changes, 3);
    subscription.reset();
    model.restoreDefaults();
    EXPECT_EQ(changes, 3);
}

TEST(BangsPaneWithTheControllerTest, TheEngineChangesTheFallbackRowAtOnceABangEditWaitsForTheNextQuery) {
    SimPlatform sim;
    VeltoController controller;
    BangsPaneModel model(controller);
    controller.setQuery("zq plain words");
    auto fallbackEngine = [&]() -> std::string {
        for (const auto& row : controller.results()()) {
            if (row.item.kind == LaunchItem::Kind::webSearch) {
                return row.item.subtitle.value_or("");
            }
        }
        return "none";
    };
    EXPECT_EQ(fallbackEngine(), "DuckDuckGo");
    model.setEngine(WebSearchEngine::google);
    EXPECT_EQ(fallbackEngine(), "Google");

    // A bang for the query's first word: listed from the next query on, not by the edit itself.
    const auto rows = controller.results()();
    model.bangs().add();
    const auto id = controller.settings().bangs().back().id();
    model.bangs().edit(id, &Bang::keyword, "zq");
    model.bangs().edit(id, &Bang::name, "Zq Search");
    model.bangs().edit(id, &Bang::urlTemplate, "https://zq.example/?q={query}");
    EXPECT_EQ(controller.results()(), rows);
    controller.setQuery("zq plain word");
    ASSERT_FALSE(controller.results()().empty());
    EXPECT_EQ(controller.results()().front().item.title, "Zq Search: plain word");
}
