#include "Platform/Linux/DesktopEntry.hpp"

#include "Platform/Linux/LinuxTestSupport.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace velto {
namespace {

TEST(DesktopEntryParse, KeysOfTheMainGroup) {
    const auto entry = DesktopEntry::parse("# made by hand\n"
                                           "[Desktop Entry]\r\n"
                                           "Type=Application\n"
                                           "Name = Text\\sEditor\\\\2 \n"
                                           "Name[de]=Texteditor\n"
                                           "Name[de_DE.UTF-8]=Texteditor (DE)\n"
                                           "NoDisplay=true\n"
                                           "Hidden=false\n"
                                           "Exec=edit \\\\\\\\x %F\n"
                                           "TryExec=edit\n"
                                           "Icon=accessories-text-editor\n"
                                           "Name=Second Name\n"
                                           "[Desktop Action New]\n"
                                           "Name=New Window\n"
                                           "not a key line in another group\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "Text Editor\\2"); // the first of a repeated key holds
    EXPECT_EQ(entry->localizedNames,
              (std::map<std::string, std::string>{{"de", "Texteditor"}, {"de_DE", "Texteditor (DE)"}}));
    EXPECT_TRUE(entry->noDisplay);
    EXPECT_FALSE(entry->hidden);
    EXPECT_EQ(entry->exec, "edit \\\\x %F");
    EXPECT_EQ(entry->tryExec, "edit");
    EXPECT_EQ(entry->icon, "accessories-text-editor");

    const auto plain = DesktopEntry::parse("[Desktop Entry]\nType=Application\nName=A\tB\\n\\t\\r\\q");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->name, "A\tB\n\t\r\\q");
    EXPECT_FALSE(plain->noDisplay);
    EXPECT_EQ(plain->exec, std::nullopt);
    EXPECT_EQ(plain->icon, std::nullopt);
}

TEST(DesktopEntryParse, MalformedOrOtherEntriesGiveNone) {
    const std::vector<std::string> cases = {
        "",
        "Type=Application\nName=A\n",                                  // no group
        "[Desktop Entry]\nName=A\n",                                   // no type
        "[Desktop Entry]\nType=Link\nName=A\nURL=https://example.com", // no application
        "[Desktop Entry]\nType=Application\n",                         // no name
        "[Other]\nX=1\n[Desktop Entry]\nType=Application\nName=A\n",   // not the first group
        "[Desktop Entry]\nType=Application\nName=A\n[Desktop Entry]\nName=B\n",
        "[Desktop Entry]\nType=Application\nName=A\njust words\n",
        "[Desktop Entry]\nType=Application\nName=A\nKey With Space=1\n",
        "[Desktop Entry]\nType=Application\nName=A\nName[]=B\n",
        "[Desktop Entry]\nType=Application\nName=A\nName[de=B\n",
        "[Desktop Entry\nType=Application\nName=A\n",
        "[Desktop Entry]\nType=Application\nName=\xC3\x28\n", // not UTF-8
        "[Desktop Entry]\nType=Application\n=A\n",
    };
    for (const auto& bytes : cases) {
        EXPECT_EQ(DesktopEntry::parse(bytes), std::nullopt) << bytes;
    }
}

TEST(DesktopEntryLocalized, TheMostSpecificMatchingNameWins) {
    DesktopEntry entry;
    entry.name = "Default";
    entry.localizedNames = {{"sr", "sr"},       {"sr@latin", "sr@latin"},
                            {"sr_RS", "sr_RS"}, {"sr_RS@latin", "sr_RS@latin"},
                            {"de", "de"},       {"pt_BR", "pt_BR"}};
    struct Case {
        std::string locale;
        std::string name;
    };
    const std::vector<Case> cases = {
        {"sr_RS.UTF-8@latin", "sr_RS@latin"},
        {"sr_RS@latin", "sr_RS@latin"},
        {"sr_ME@latin", "sr@latin"},
        {"sr_RS", "sr_RS"},
        {"sr_ME", "sr"},
        {"de_AT.UTF-8", "de"},
        {"pt_PT", "Default"},
        {"pt_BR", "pt_BR"},
        {"pt", "Default"},
        {"fr", "Default"},
        {"", "Default"},
        {"@latin", "Default"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(entry.localizedName(c.locale), c.name) << c.locale;
    }
}

TEST(DesktopEntryLocalized, LanguageTagsBecomeLocalesAndTheFirstWithANameWins) {
    struct Case {
        std::string tag;
        std::string locale;
    };
    const std::vector<Case> cases = {
        {"de", "de"},
        {"de-AT", "de_AT"},
        {"sr-Latn-RS", "sr_RS@latin"},
        {"pt-br", "pt_BR"},
        {"es-419", "es_419"},
        {"de-DE-u-co-phonebk", "de_DE"},
        {"de_AT", "de_AT"},
        {"sr_RS@latin", "sr_RS@latin"},
        {"", ""},
        {"123", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesktopEntry::posixLocale(c.tag), c.locale) << c.tag;
    }

    DesktopEntry entry;
    entry.name = "Default";
    entry.localizedNames = {{"de", "Deutsch"}, {"fr_CA", "Québécois"}};
    EXPECT_EQ(entry.localizedName(std::vector<std::string>{"ja-JP", "de-AT", "fr-CA"}), "Deutsch");
    EXPECT_EQ(entry.localizedName(std::vector<std::string>{"fr-CA"}), "Québécois");
    EXPECT_EQ(entry.localizedName(std::vector<std::string>{"fr-FR", "ja"}), "Default");
    EXPECT_EQ(entry.localizedName(std::vector<std::string>{}), "Default");
}

TEST(DesktopEntryExec, SplitsQuotesAndFieldCodes) {
    using Arguments = std::vector<std::string>;
    struct Case {
        std::string exec;
        Arguments arguments;
    };
    const std::vector<Case> cases = {
        {"editor", {"editor"}},
        {"  editor   --new-window  ", {"editor", "--new-window"}},
        {"editor %U", {"editor"}},
        {"editor %f --x %F %u", {"editor", "--x"}},
        {"viewer %i %c %k", {"viewer"}},
        {"old %d %D %n %N %v %m", {"old"}},
        {"run --file=%f", {"run", "--file="}},
        {"calc 100%%", {"calc", "100%"}},
        {"run %%U", {"run", "%U"}},
        {"\"/opt/My App/bin/app\" --flag", {"/opt/My App/bin/app", "--flag"}},
        {"echo \"a \\\"b\\\" \\`c\\` \\$HOME \\\\ d\"", {"echo", "a \"b\" `c` $HOME \\ d"}},
        {"echo \"\" x", {"echo", "", "x"}},
        {"echo pre\"quoted part\"post", {"echo", "prequoted partpost"}},
        {"echo \"100%%\"", {"echo", "100%"}},
        {"echo a\\ b", {"echo", "a b"}},
        {"sh -c 'echo $HOME; rm x' | tee", {"sh", "-c", "'echo", "$HOME;", "rm", "x'", "|", "tee"}},
        {"tab\tseparated", {"tab", "separated"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesktopEntry::splitExec(c.exec), c.arguments) << c.exec;
    }
}

TEST(DesktopEntryExec, MalformedCommandLinesGiveNone) {
    const std::vector<std::string> cases = {
        "",          "   ",           "%F",        "%U %f",    "\"unterminated", "editor \"open", "editor %",
        "editor %x", "editor \"%q\"", "editor \\", "\"\" arg",
    };
    for (const auto& exec : cases) {
        EXPECT_EQ(DesktopEntry::splitExec(exec), std::nullopt) << exec;
    }
}

TEST(DesktopEntryProgram, FoundByAbsolutePathOrInTheSearchPathOnly) {
    test::TemporaryFolder folder;
    std::filesystem::create_directories(folder / "first");
    std::filesystem::create_directories(folder / "second");
    std::filesystem::create_directories(folder / "second/tool-folder");
    test::writeFile(folder / "first/plain", "not executable");
    test::writeFile(folder / "second/plain", "#!/bin/sh\n");
    test::writeFile(folder / "second/tool", "#!/bin/sh\n");
    std::filesystem::permissions(folder / "second/plain", std::filesystem::perms::owner_all);
    std::filesystem::permissions(folder / "second/tool", std::filesystem::perms::owner_all);
    const std::string searchPath = "relative:" + folder.path() + "/first::" + folder.path() + "/second/";

    struct Case {
        std::string program;
        std::optional<std::string> found;
    };
    const std::vector<Case> cases = {
        {"tool", folder / "second/tool"},
        {"plain", folder / "second/plain"}, // the first one cannot run
        {folder / "second/tool", folder / "second/tool"},
        {folder / "first/plain", std::nullopt},
        {folder / "second", std::nullopt},
        {"tool-folder", std::nullopt},
        {"second/tool", std::nullopt},
        {"missing", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesktopEntry::findProgram(c.program, searchPath), c.found) << c.program;
    }
    EXPECT_EQ(DesktopEntry::findProgram("tool", ""), std::nullopt);
}

} // namespace
} // namespace velto
