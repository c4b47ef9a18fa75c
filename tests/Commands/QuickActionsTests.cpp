#include "Commands/QuickActions.hpp"

#include "Model/VeltoSettings.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

using namespace velto;

namespace {

class QuickActionsTest : public ::testing::Test {
protected:
    SimPlatform sim;
    VeltoSettings settings{sim.userDefaults()};

    std::vector<std::string> ids(std::string_view query, const std::vector<ScriptCommand>& scripts = {}) {
        std::vector<std::string> list;
        for (const auto& item : QuickActions::items(query, settings, scripts)) {
            list.push_back(item.id);
        }
        return list;
    }

    std::optional<LaunchItem> find(std::string_view query, std::string_view prefix,
                                   const std::vector<ScriptCommand>& scripts = {}) {
        for (auto& item : QuickActions::items(query, settings, scripts)) {
            if (item.id.rfind(prefix, 0) == 0) {
                return item;
            }
        }
        return std::nullopt;
    }

    static ScriptCommand script(std::string keyword, ScriptCommand::Argument argument) {
        ScriptCommand command;
        command.url = "/scripts/note.sh";
        command.name = "Note";
        command.keyword = std::move(keyword);
        command.argument = argument;
        return command;
    }
};

} // namespace

TEST_F(QuickActionsTest, BangNeedsItsSearchTerms) {
    auto bang = find("g cats", "bang:");
    ASSERT_TRUE(bang);
    EXPECT_EQ(bang->id, "bang:g:cats");
    EXPECT_EQ(bang->title, "Google: cats");
    EXPECT_EQ(bang->accessory, std::optional<std::string>("g"));
    EXPECT_EQ(bang->kind, LaunchItem::Kind::bang);
    EXPECT_TRUE(bang->isEphemeral);
    EXPECT_FALSE(find("g", "bang:"));

    settings.bangs.set({Bang("home", "Home", "https://example.com/")});
    auto bookmark = find("home", "bang:");
    ASSERT_TRUE(bookmark);
    EXPECT_EQ(bookmark->title, "Open Home");
    bookmark->run();
    EXPECT_EQ(sim.workspace().openedURLs, (std::vector<std::string>{"https://example.com/"}));
}

TEST_F(QuickActionsTest, ScriptWithAnArgument) {
    const std::vector<ScriptCommand> optional{script("note", ScriptCommand::Argument::optional)};
    auto item = find("note buy milk", "script-run:", optional);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->id, "script-run:note.sh:buy milk");
    EXPECT_EQ(item->title, "Note: buy milk");
    EXPECT_EQ(item->subtitle, std::optional<std::string>("note.sh"));
    EXPECT_EQ(item->kind, LaunchItem::Kind::script);
    EXPECT_FALSE(find("note", "script-run:", optional));
    const std::vector<ScriptCommand> none{script("note", ScriptCommand::Argument::none)};
    EXPECT_FALSE(find("note buy milk", "script-run:", none));
}

TEST_F(QuickActionsTest, CalculationCopiesItsResult) {
    auto calc = find("2+2", "calc:");
    ASSERT_TRUE(calc);
    EXPECT_EQ(calc->id, "calc:2+2");
    EXPECT_EQ(calc->title, "4");
    EXPECT_EQ(calc->subtitle, std::optional<std::string>("2+2"));
    EXPECT_EQ(calc->accessory, std::optional<std::string>("Copy"));
    calc->run();
    EXPECT_EQ(sim.pasteboard().written, (std::vector<std::string>{"4"}));
}

TEST_F(QuickActionsTest, SurroundingSpacesStayInAnswerIdsOnly) {
    auto calc = find(" 2+2 ", "calc:");
    ASSERT_TRUE(calc);
    EXPECT_EQ(calc->id, "calc: 2+2 ");
    EXPECT_EQ(calc->subtitle, std::optional<std::string>("2+2"));
    EXPECT_TRUE(find(" 2+2 ", "search:2+2"));
}

TEST_F(QuickActionsTest, ConversionHasNoCalculationOrURL) {
    auto list = ids("5 km in mi");
    EXPECT_EQ(list, (std::vector<std::string>{"convert:unit:5 km in mi", "search:5 km in mi"}));
}

TEST_F(QuickActionsTest, URLDetection) {
    struct Case {
        const char* text;
        std::optional<std::string> url;
    };
    const Case cases[] = {
        {"example.com", "https://example.com"},
        {"example.com/path/x", "https://example.com/path/x"},
        {"  notes.txt ", "https://notes.txt"},
        {"https://example.com", "https://example.com"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"ssh://host", "ssh://host"},
        {"file:///tmp/x", "file:///tmp/x"},
        {"HTTP://example.com", std::nullopt}, // schemes compare exactly
        {"slack://open", std::nullopt},
        {"localhost:8080", std::nullopt},
        {"example.c0m", std::nullopt},
        {"example.c", std::nullopt},
        {".example.com", std::nullopt},
        {"exa mple.com", std::nullopt},
        {"nodot", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        auto url = QuickActions::detectURL(c.text);
        EXPECT_EQ(url ? std::optional<std::string>(url->text) : std::nullopt, c.url) << c.text;
    }
    auto item = find("example.com", "url:");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->title, "https://example.com");
    EXPECT_EQ(item->subtitle, std::optional<std::string>("Open in your browser"));
    EXPECT_EQ(item->accessory, std::optional<std::string>("Link"));
}

TEST_F(QuickActionsTest, WebSearchLastWithTheEngineName) {
    auto list = ids("cats");
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.back(), "search:cats");
    auto search = find("  cats ", "search:");
    ASSERT_TRUE(search);
    EXPECT_EQ(search->title, "Search for \xE2\x80\x9C"
                             "cats\xE2\x80\x9D");
    EXPECT_EQ(search->subtitle, std::optional<std::string>("DuckDuckGo"));
    settings.searchEngine.set(WebSearchEngine::google);
    EXPECT_EQ(find("cats", "search:")->subtitle, std::optional<std::string>("Google"));
    EXPECT_TRUE(ids("   ").empty());
}

TEST_F(QuickActionsTest, BuildOrder) {
    settings.bangs.set({Bang("2", "Two", "https://example.com/?q={query}")});
    // A bang, a calculation and a web search for one query, in that order.
    auto list = ids("2 +2");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].rfind("bang:", 0), 0u);
    EXPECT_EQ(list[1], "calc:2 +2");
    EXPECT_EQ(list[2], "search:2 +2");
}
