#include "Model/ScriptCommand.hpp"

#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velto;

namespace {

const std::string url = "/scripts/tool.sh";

ScriptCommand parse(const std::string& header, const std::string& path = url) {
    return ScriptCommand::parse(header, path);
}

ScriptCommand withKeyword(const std::string& file, const std::string& keyword) {
    return parse("# velto.keyword: " + keyword + "\n", "/scripts/" + file);
}

// A derived name is capitalised in the user's locale, which the platform gives.
class ScriptCommandTest : public ::testing::Test {
protected:
    SimPlatform sim;
};

} // namespace

TEST_F(ScriptCommandTest, HeaderLines) {
    struct Case {
        const char* name;
        std::string header;
        std::string expectedName;
        std::optional<std::string> expectedKeyword;
    };
    const Case cases[] = {
        {"no spaces, upper-case key", "#velto.NAME:Foo", "Foo", std::nullopt},
        {"prefix in any case, keyword lower-cased", "# VELTO.keyword: Go", "Tool", "go"},
        {"several number signs", "## velto.name: X", "X", std::nullopt},
        {"spaces around everything", "#   velto.name:   X  ", "X", std::nullopt},
        {"spaces inside the key", "# velto. Name : Y", "Y", std::nullopt},
        {"tabs trimmed", "#\tvelto.name:\tTabbed\t", "Tabbed", std::nullopt},
        {"empty value ignored", "# velto.name:", "Tool", std::nullopt},
        {"no colon ignored", "# velto.name", "Tool", std::nullopt},
        {"the value keeps later colons", "# velto.name: a: b", "a: b", std::nullopt},
        {"later value wins", "# velto.name: One\n# velto.name: Two", "Two", std::nullopt},
        {"empty later value keeps the earlier", "# velto.name: One\n# velto.name:   ", "One", std::nullopt},
        {"keyword with a space refused", "# velto.keyword: two words", "Tool", std::nullopt},
        {"keyword lower-cased", "# velto.keyword: Hello", "Tool", "hello"},
        {"a later keyword with a space takes the keyword away",
         "# velto.keyword: ok\n# velto.keyword: not ok", "Tool", std::nullopt},
        {"ordinary comments go on", "# a comment\n# velto.name: After", "After", std::nullopt},
        {"prefix without a dot is no header line", "# veltoname: X", "Tool", std::nullopt},
        {"unknown keys ignored", "# velto.colour: red\n# velto.name: K", "K", std::nullopt},
        {"blank lines, spaces and #! lines go on", "#!/bin/sh\n\n   \n#!again\n# velto.name: Later", "Later",
         std::nullopt},
        {"code ends the header", "#!/bin/sh\nset -e\n# velto.name: Ignored", "Tool", std::nullopt},
        {"a byte-order mark is no header", "\xEF\xBB\xBF# velto.name: Hidden", "Tool", std::nullopt},
        {"CR line breaks", "# velto.name: A\r# velto.keyword: b\r\n", "A", "b"},
        {"vertical tab, form feed, NEL, LS and PS break lines",
         "#!/bin/sh\v# velto.name: N\f# velto.keyword: k\xC2\x85# x\xE2\x80\xA8# y\xE2\x80\xA9# velto.icon: "
         "i",
         "N", "k"},
        {"a line cut before its colon is ignored", "# velto.name: Full\n# velto.na", "Full", std::nullopt},
        {"a line cut inside its value keeps what is there", "# velto.name: Shor", "Shor", std::nullopt},
        {"compiled program",
         std::string("\x7F"
                     "ELF\x02\x01\x01",
                     7),
         "Tool", std::nullopt},
    };
    for (const auto& c : cases) {
        auto command = parse(c.header);
        EXPECT_EQ(command.name, c.expectedName) << c.name;
        EXPECT_EQ(command.keyword, c.expectedKeyword) << c.name;
        EXPECT_EQ(command.url, url) << c.name;
    }
}

TEST_F(ScriptCommandTest, TheExampleScriptsHeader) {
    auto command = parse("#!/bin/zsh\n"
                         "# velto.name: Hello Velto\n"
                         "# velto.keyword: hello\n"
                         "# velto.icon: \xF0\x9F\x91\x8B\n"
                         "# velto.description: Says hello, or echoes what you pass it\n"
                         "# velto.argument: optional\n"
                         "\n"
                         "# Prints its argument, or a greeting.\n"
                         "echo \"${1:-Hello}\"\n"
                         "# velto.confirm: yes\n");
    ScriptCommand expected;
    expected.url = url;
    expected.name = "Hello Velto";
    expected.keyword = "hello";
    expected.icon = "\xF0\x9F\x91\x8B";
    expected.detail = "Says hello, or echoes what you pass it";
    expected.argument = ScriptCommand::Argument::optional;
    expected.confirm = false; // after the first line of code
    EXPECT_EQ(command, expected);
}

TEST_F(ScriptCommandTest, ArgumentAndConfirmValues) {
    struct Case {
        const char* value;
        ScriptCommand::Argument argument;
        bool confirm;
    };
    const Case cases[] = {
        {"none", ScriptCommand::Argument::none, false},
        {"optional", ScriptCommand::Argument::optional, false},
        {"REQUIRED", ScriptCommand::Argument::required, false},
        {"maybe", ScriptCommand::Argument::none, false},
        {"true", ScriptCommand::Argument::none, true},
        {"Yes", ScriptCommand::Argument::none, true},
        {"1", ScriptCommand::Argument::none, true},
        {"on", ScriptCommand::Argument::none, false},
        {"TRUE", ScriptCommand::Argument::none, true},
    };
    for (const auto& c : cases) {
        auto command = parse(std::string("# velto.argument: ") + c.value + "\n# velto.confirm: " + c.value);
        EXPECT_EQ(command.argument, c.argument) << c.value;
        EXPECT_EQ(command.confirm, c.confirm) << c.value;
    }
    auto plain = parse("");
    EXPECT_EQ(plain.argument, ScriptCommand::Argument::none);
    EXPECT_FALSE(plain.confirm);
    EXPECT_FALSE(plain.keyword);
    EXPECT_FALSE(plain.detail);
    EXPECT_FALSE(plain.icon);

    EXPECT_EQ(ScriptCommand::argumentFromRawValue("required"), ScriptCommand::Argument::required);
    EXPECT_EQ(ScriptCommand::argumentFromRawValue("Required"), std::nullopt);
}

TEST_F(ScriptCommandTest, ValuesKeepTheirCase) {
    auto command = parse("# velto.description: Makes A Backup\n# velto.icon: Star\n# velto.name: mixed CASE");
    EXPECT_EQ(command.detail, "Makes A Backup");
    EXPECT_EQ(command.icon, "Star");
    EXPECT_EQ(command.name, "mixed CASE"); // a written name is not capitalised
}

TEST_F(ScriptCommandTest, NamesDerivedFromFileNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"my_backup-tool.sh", "My Backup Tool"},
        {"html-export", "Html Export"},
        {"HTML_export.py", "Html Export"},
        {"backup.tar.gz", "Backup.tar"},
        {"tool.sh", "Tool"},
        {"b.sh", "B"},
        {"-.sh", ""},
        {"__init__.py", "Init"},
        {"2fast.sh", "2Fast"},
        {"\xC3\xA9t\xC3\xA9-report", "\xC3\x89t\xC3\xA9 Report"}, // été-report: Été Report
    };
    for (const auto& [file, name] : cases) {
        EXPECT_EQ(parse("", std::string("/scripts/") + file).name, name) << file;
    }
    EXPECT_EQ(parse("", "/scripts/tool.sh").fileName(), "tool.sh");
}

TEST_F(ScriptCommandTest, DerivedNamesAreCapitalisedInTheUsersLocale) {
    struct Case {
        const char* locale;
        const char* file;
        const char* name;
    };
    const Case cases[] = {
        {"en_US", "istanbul-report.sh", "Istanbul Report"},
        {"tr_TR", "istanbul-report.sh", "\xC4\xB0stanbul Report"}, // İstanbul
        {"en_US", "KIRMIZI.sh", "Kirmizi"},
        {"tr_TR", "KIRMIZI.sh", "K\xC4\xB1rm\xC4\xB1z\xC4\xB1"}, // Kırmızı
        {"nl_NL", "ijsland_backup.sh", "IJsland Backup"},
    };
    for (const auto& c : cases) {
        UserLocale locale;
        locale.localeIdentifier = c.locale;
        sim.locale().set(locale);
        EXPECT_EQ(parse("", std::string("/scripts/") + c.file).name, c.name) << c.file << " in " << c.locale;
    }
    // A written name is never touched by the locale.
    EXPECT_EQ(parse("# velto.name: istanbul").name, "istanbul");
}

TEST_F(ScriptCommandTest, KeywordMatches) {
    const std::vector<ScriptCommand> commands = {withKeyword("hello.sh", "hello"), withKeyword("g.sh", "g"),
                                                 withKeyword("gh.sh", "gh")};
    struct Case {
        const char* query;
        std::optional<std::string> file;
        std::string argument;
    };
    const Case cases[] = {
        {"  hello  ", "hello.sh", ""},
        {"HELLO World", "hello.sh", "World"},
        {"hello    spaced out  ", "hello.sh", "spaced out"},
        {"helloworld", std::nullopt, ""},
        {"hello\tworld", std::nullopt, ""},
        {"gh x", "gh.sh", "x"},
        {"g x", "g.sh", "x"},
        {"gh", "gh.sh", ""},
        {"", std::nullopt, ""},
        {"   ", std::nullopt, ""},
        {"other", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        auto match = ScriptCommand::match(c.query, commands);
        if (!c.file) {
            EXPECT_FALSE(match) << c.query;
            continue;
        }
        ASSERT_TRUE(match) << c.query;
        EXPECT_EQ(match->command.fileName(), *c.file) << c.query;
        EXPECT_EQ(match->argument, c.argument) << c.query;
    }
}

TEST_F(ScriptCommandTest, EqualKeywordsGoToTheFirstListedAndKeywordlessScriptsNeverMatch) {
    const std::vector<ScriptCommand> commands = {
        parse("", "/scripts/plain.sh"), withKeyword("first.sh", "dup"), withKeyword("second.sh", "dup")};
    auto match = ScriptCommand::match("dup now", commands);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->command.fileName(), "first.sh");
    EXPECT_FALSE(ScriptCommand::match("plain", commands));
}

TEST_F(ScriptCommandTest, LauncherIcon) {
    struct Case {
        std::optional<std::string> icon;
        LaunchItem::Icon::Type type;
        std::string value;
    };
    const Case cases[] = {
        {std::nullopt, LaunchItem::Icon::Type::symbol, "terminal.fill"},
        {"doc.text", LaunchItem::Icon::Type::symbol, "doc.text"},
        {"1.circle", LaunchItem::Icon::Type::symbol, "1.circle"},
        {"\xF0\x9F\x91\x8B", LaunchItem::Icon::Type::text, "\xF0\x9F\x91\x8B"},
        {"Star", LaunchItem::Icon::Type::text, "Star"},
        {"arrow-up", LaunchItem::Icon::Type::text, "arrow-up"},
        {"two words", LaunchItem::Icon::Type::text, "two words"},
        {"\xC3\xA9t\xC3\xA9", LaunchItem::Icon::Type::symbol, "\xC3\xA9t\xC3\xA9"}, // été: lower-case letters
        {"\xD9\xA3.circle", LaunchItem::Icon::Type::symbol, "\xD9\xA3.circle"},     // an Arabic-Indic digit
        // Lower-case or numeric in a looser sense, but not lower-case letters or decimal digits.
        {"\xC2\xAA", LaunchItem::Icon::Type::text, "\xC2\xAA"},         // ª
        {"\xE2\x93\x90", LaunchItem::Icon::Type::text, "\xE2\x93\x90"}, // ⓐ
        {"\xC2\xBD", LaunchItem::Icon::Type::text, "\xC2\xBD"},         // ½
        {"x\xC2\xB2", LaunchItem::Icon::Type::text, "x\xC2\xB2"},       // x²
        {"\xE2\x85\xB0", LaunchItem::Icon::Type::text, "\xE2\x85\xB0"}, // ⅰ, a letter number
        {"\xC7\x85", LaunchItem::Icon::Type::text, "\xC7\x85"},         // ǅ, title case
    };
    for (const auto& c : cases) {
        ScriptCommand command = parse("");
        command.icon = c.icon;
        auto icon = command.launcherIcon();
        EXPECT_EQ(icon.type, c.type) << c.value;
        EXPECT_EQ(icon.value, c.value) << c.value;
    }
    // An icon key without a value is ignored, so the default symbol shows.
    auto command = parse("# velto.icon:   ");
    EXPECT_EQ(command.launcherIcon().value, "terminal.fill");
    command.icon = "";
    EXPECT_EQ(command.launcherIcon().value, "terminal.fill");
}

TEST_F(ScriptCommandTest, SplitLinesDropsEmptyLines) {
    EXPECT_EQ(ScriptCommand::splitLines("a\r\n\r\nb\n\nc\r"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(ScriptCommand::splitLines("  \n x"), (std::vector<std::string>{"  ", " x"}));
    EXPECT_TRUE(ScriptCommand::splitLines("\n\r\n").empty());
}
