#include "Commands/QuickActions.hpp"

#include "Model/VeltoSettings.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

using namespace velto;

namespace {

class QuickActionsEdgeTest : public ::testing::Test {
protected:
    SimPlatform sim;
    VeltoSettings settings{sim.userDefaults()};

    std::optional<LaunchItem> find(std::string_view query, std::string_view prefix,
                                   const std::vector<ScriptCommand>& scripts = {}) {
        for (auto& item : QuickActions::items(query, settings, scripts)) {
            if (item.id.rfind(prefix, 0) == 0) {
                return item;
            }
        }
        return std::nullopt;
    }

    static ScriptCommand note(ScriptCommand::Argument argument,
                              std::optional<std::string> detail = std::nullopt) {
        ScriptCommand command;
        command.url = "/scripts/note.sh";
        command.name = "Note";
        command.keyword = "note";
        command.argument = argument;
        command.detail = std::move(detail);
        return command;
    }
};

} // namespace

TEST_F(QuickActionsEdgeTest, TheItemTable) {
    const std::vector<ScriptCommand> scripts{note(ScriptCommand::Argument::required, "Adds a note")};
    struct Case {
        const char* query;
        const char* id;
        LaunchItem::Kind kind;
        const char* symbol; // empty: the script's own icon
        const char* accessory;
    };
    const Case cases[] = {
        {"g cats", "bang:g:cats", LaunchItem::Kind::bang, "arrow.up.right.square", "g"},
        {"note buy milk", "script-run:note.sh:buy milk", LaunchItem::Kind::script, "", "note"},
        {"2+2", "calc:2+2", LaunchItem::Kind::calculation, "equal.square", "Copy"},
        {"10 km", "convert:unit:10 km", LaunchItem::Kind::calculation, "arrow.left.arrow.right", "Copy"},
        {"3pm tokyo", "convert:time:3pm tokyo", LaunchItem::Kind::calculation, "clock", "Copy"},
        {"today + 5d", "convert:date:today + 5d", LaunchItem::Kind::calculation, "calendar", "Copy"},
        {"example.com", "url:https://example.com", LaunchItem::Kind::url, "globe", "Link"},
        {"cats", "search:cats", LaunchItem::Kind::webSearch, "magnifyingglass", "Web"},
    };
    for (const auto& c : cases) {
        std::string id = c.id;
        auto found = find(c.query, id.substr(0, id.find(':') + 1), scripts);
        ASSERT_TRUE(found) << c.query;
        EXPECT_EQ(found->id, c.id);
        EXPECT_EQ(found->kind, c.kind) << c.query;
        if (*c.symbol) {
            EXPECT_EQ(found->icon.type, LaunchItem::Icon::Type::symbol) << c.query;
            EXPECT_EQ(found->icon.value, c.symbol) << c.query;
        } else {
            EXPECT_EQ(found->icon.type, scripts[0].launcherIcon().type);
            EXPECT_EQ(found->icon.value, scripts[0].launcherIcon().value);
        }
        EXPECT_EQ(found->accessory, std::optional<std::string>(c.accessory)) << c.query;
        EXPECT_TRUE(found->isEphemeral) << c.query;
        EXPECT_TRUE(found->keywords.empty()) << c.query;
        EXPECT_FALSE(found->revealURL) << c.query;
        EXPECT_TRUE(found->run) << c.query;
    }
    EXPECT_EQ(find("note buy milk", "script-run:", scripts)->subtitle,
              std::optional<std::string>("Adds a note"));
}

TEST_F(QuickActionsEdgeTest, TheBangKeywordAsStoredAndTheTermsTrimmed) {
    auto bang = find("G   cats  ", "bang:");
    ASSERT_TRUE(bang);
    EXPECT_EQ(bang->id, "bang:g:cats");
    EXPECT_EQ(bang->title, "Google: cats");
    EXPECT_EQ(bang->accessory, std::optional<std::string>("g"));
    ASSERT_TRUE(bang->subtitle);
    EXPECT_NE(bang->subtitle->find("cats"), std::string::npos); // the bang's address
    bang->run();
    ASSERT_EQ(sim.workspace().openedURLs.size(), 1u);
    EXPECT_EQ(sim.workspace().openedURLs[0], *bang->subtitle);
}

TEST_F(QuickActionsEdgeTest, AClipboardBangTakesThePasteboardWhenBuilt) {
    settings.bangs.set({Bang("cb", "Clip", "https://example.com/?t={clipboard}")});
    sim.pasteboard().setText("hello");
    auto bang = find("cb", "bang:");
    ASSERT_TRUE(bang);
    EXPECT_EQ(bang->title, "Open Clip");
    EXPECT_EQ(bang->id, "bang:cb:");
    sim.pasteboard().setText("changed");
    bang->run();
    EXPECT_EQ(sim.workspace().openedURLs, (std::vector<std::string>{"https://example.com/?t=hello"}));
}

TEST_F(QuickActionsEdgeTest, RunsCopyOrOpen) {
    auto unit = find("10 km", "convert:");
    ASSERT_TRUE(unit);
    unit->run();
    EXPECT_EQ(sim.pasteboard().written, (std::vector<std::string>{unit->title}));

    find("example.com/docs", "url:")->run();
    find("  two words ", "search:")->run();
    ASSERT_EQ(sim.workspace().openedURLs.size(), 2u);
    EXPECT_EQ(sim.workspace().openedURLs[0], "https://example.com/docs");
    EXPECT_EQ(sim.workspace().openedURLs[1].rfind("https://duckduckgo.com/", 0), 0u);
    EXPECT_NE(sim.workspace().openedURLs[1].find("two"), std::string::npos);
}

TEST_F(QuickActionsEdgeTest, TheScriptItemRunsTheScriptWithItsArgument) {
    sim.processes().setResult("/scripts/note.sh", 0, "");
    auto run = find("note buy milk", "script-run:", {note(ScriptCommand::Argument::optional)});
    ASSERT_TRUE(run);
    run->run();
    sim.runUntilIdle();
    auto requests = sim.processes().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].executable, "/scripts/note.sh");
    EXPECT_EQ(requests[0].arguments, (std::vector<std::string>{"buy milk"}));
}

TEST_F(QuickActionsEdgeTest, SurroundingSpacesStayInTheConversionId) {
    auto unit = find(" 10 km ", "convert:");
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->id, "convert:unit: 10 km ");
    EXPECT_TRUE(find(" 10 km ", "search:10 km"));
}

TEST_F(QuickActionsEdgeTest, MoreURLDetection) {
    struct Case {
        const char* text;
        std::optional<std::string> url;
    };
    const Case cases[] = {
        {"example.com:8080", std::nullopt}, // parses with the host as its scheme
        {"example.com:8080/path", std::nullopt},
        {"javascript:alert(1)", std::nullopt}, // not one of the six schemes
        {"ftp://files.example.com", "ftp://files.example.com"},
        {"www.example.co.uk", "https://www.example.co.uk"},
        {"archive.tar.gz", "https://archive.tar.gz"},
        {"a.b.c", std::nullopt}, // a one-letter last label
        {"example.123", std::nullopt},
        {"/docs/example.com", std::nullopt}, // the host is the first part: "docs"
        {"\texample.com\t", "https://example.com"},
    };
    for (const auto& c : cases) {
        auto url = QuickActions::detectURL(c.text);
        EXPECT_EQ(url ? std::optional<std::string>(url->text) : std::nullopt, c.url) << c.text;
    }
}
