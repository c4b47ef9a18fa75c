#include "Platform/Linux/LinuxBundles.hpp"

#include "Platform/Linux/LinuxTestSupport.hpp"
#include "Platform/Linux/PropertyListCoding.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include <plist/plist.h>

namespace velto {
namespace {

using test::TemporaryFolder;

// The binary form, made with the library directly: the program itself never writes one.
std::string binaryPlist() {
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "CFBundleIdentifier", plist_new_string("com.example.Tool"));
    plist_dict_set_item(root, "LSUIElement", plist_new_bool(1));
    plist_dict_set_item(root, "Count", plist_new_uint(42));
    plist_dict_set_item(root, "Archived", plist_new_uid(7)); // no type of ours: left out
    plist_t list = plist_new_array();
    plist_array_append_item(list, plist_new_real(1.5));
    plist_array_append_item(list, plist_new_uid(3));
    plist_array_append_item(list, plist_new_date(100, 250000));
    plist_dict_set_item(root, "List", list);
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    std::string data(bytes, length);
    plist_to_bin_free(bytes);
    plist_free(root);
    return data;
}

TEST(LinuxBundlesInfo, XmlAndBinaryInformationDictionaries) {
    TemporaryFolder folder;
    LinuxBundles bundles;
    std::filesystem::create_directories(folder / "Xml.app/Contents");
    std::filesystem::create_directories(folder / "Binary.app/Contents");
    auto xml = PropertyListCoding::encodeXML(
        PropertyDictionary{{"CFBundleName", "Xml"}, {"LSBackgroundOnly", false}});
    ASSERT_TRUE(xml);
    test::writeFile(folder / "Xml.app/Contents/Info.plist", *xml);
    test::writeFile(folder / "Binary.app/Contents/Info.plist", binaryPlist());

    EXPECT_EQ(bundles.infoDictionary(folder / "Xml.app"),
              (PropertyDictionary{{"CFBundleName", "Xml"}, {"LSBackgroundOnly", false}}));
    EXPECT_EQ(bundles.infoDictionary(folder / "Xml.app/"),
              (PropertyDictionary{{"CFBundleName", "Xml"}, {"LSBackgroundOnly", false}}));

    auto binary = bundles.infoDictionary(folder / "Binary.app");
    ASSERT_TRUE(binary);
    const PropertyDictionary expected = {
        {"CFBundleIdentifier", "com.example.Tool"},
        {"LSUIElement", true},
        {"Count", 42},
        {"List", PropertyArray{1.5, PropertyDate{978307200.0 + 100.25}}},
    };
    EXPECT_EQ(*binary, expected);
}

TEST(LinuxBundlesInfo, WhatIsNoInformationDictionaryAnswersNone) {
    TemporaryFolder folder;
    LinuxBundles bundles;
    std::filesystem::create_directories(folder / "Broken.app/Contents");
    std::filesystem::create_directories(folder / "Array.app/Contents");
    std::filesystem::create_directories(folder / "Empty.app/Contents");
    test::writeFile(folder / "Broken.app/Contents/Info.plist", "<plist><dict><key>a</key>");
    auto array = PropertyListCoding::encodeXML(PropertyArray{"not", "a", "dictionary"});
    ASSERT_TRUE(array);
    test::writeFile(folder / "Array.app/Contents/Info.plist", *array);
    for (const std::string bundle : {"Broken.app", "Array.app", "Empty.app", "Missing.app"}) {
        EXPECT_FALSE(bundles.infoDictionary(folder / bundle)) << bundle;
    }
    EXPECT_FALSE(bundles.infoDictionary(""));
    // Any property list is still readable as one.
    EXPECT_EQ(bundles.readPropertyList(folder / "Array.app/Contents/Info.plist"),
              PropertyValue(PropertyArray{"not", "a", "dictionary"}));
    EXPECT_FALSE(bundles.readPropertyList(folder / "Broken.app/Contents/Info.plist"));
    // Data folders without applications folders: no further application paths.
    test::ScopedEnvironment home("XDG_DATA_HOME", folder.path());
    test::ScopedEnvironment dirs("XDG_DATA_DIRS", folder / "Empty.app");
    EXPECT_TRUE(bundles.platformApplicationPaths().empty());
}

TEST(LinuxBundlesInfo, TheStampFollowsTheInformationFilesTimeAndSize) {
    TemporaryFolder folder;
    LinuxBundles bundles;
    const auto info = folder / "Tool.app/Contents/Info.plist";
    std::filesystem::create_directories(folder / "Tool.app/Contents");
    test::writeFile(info, "<plist><dict/></plist>");
    const auto time = std::filesystem::last_write_time(info);
    const auto first = bundles.infoDictionaryStamp(folder / "Tool.app");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size, 22u);
    EXPECT_EQ(bundles.infoDictionaryStamp(folder / "Tool.app/"), first);

    test::writeFile(info, "<plist><array/></plist>"); // one byte longer, its old time put back
    std::filesystem::last_write_time(info, time);
    const auto longer = bundles.infoDictionaryStamp(folder / "Tool.app");
    ASSERT_TRUE(longer);
    EXPECT_EQ(longer->modified, first->modified);
    EXPECT_NE(longer, first);

    std::filesystem::last_write_time(info, time + std::chrono::milliseconds(3)); // the same bytes, touched
    const auto touched = bundles.infoDictionaryStamp(folder / "Tool.app");
    ASSERT_TRUE(touched);
    EXPECT_EQ(touched->size, longer->size);
    EXPECT_EQ(touched->modified - longer->modified, std::chrono::milliseconds(3));

    // Nothing to stamp: no file, a folder in its place, a desktop entry (which also depends on what is
    // installed and on the languages).
    std::filesystem::create_directories(folder / "Folder.app/Contents/Info.plist");
    test::writeFile(folder / "tool.desktop", "[Desktop Entry]\nType=Application\nName=Tool\nExec=tool\n");
    for (const std::string path : {"Missing.app", "Folder.app", "tool.desktop"}) {
        EXPECT_FALSE(bundles.infoDictionaryStamp(folder / path)) << path;
    }
    EXPECT_FALSE(bundles.infoDictionaryStamp(""));
}

TEST(LinuxBundlesLocalized, LanguageFoldersInOrder) {
    struct Case {
        std::vector<std::string> preferred;
        std::vector<std::string> folders;
    };
    const Case cases[] = {
        {{}, {"en", "English", "Base"}},
        {{"de-DE"}, {"de-DE", "de_DE", "de", "German", "en", "English", "Base"}},
        {{"pt_BR", "en-GB"}, {"pt-BR", "pt_BR", "pt", "en-GB", "en_GB", "en", "English", "Base"}},
        {{"zh-Hans-CN"}, {"zh-Hans-CN", "zh_Hans_CN", "zh-Hans", "zh_Hans", "zh", "en", "English", "Base"}},
        {{"en-US", "en"}, {"en-US", "en_US", "en", "English", "Base"}},
        // A tag that could name a path outside the bundle is passed over.
        {{"../../etc", "de/x", "", "fr"}, {"fr", "French", "en", "English", "Base"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinuxBundles::localizationFolders(c.preferred), c.folders)
            << (c.preferred.empty() ? "" : c.preferred.front());
    }
}

TEST(LinuxBundlesLocalized, StringsFilesInEveryForm) {
    const std::string utf16le("\xFF\xFE\"\0a\0\"\0=\0\"\0\xE9\0\"\0;\0", 18);
    const std::string utf16be("\xFE\xFF\0\"\0a\0\"\0=\0\"\xD8\x3D\xDE\x00\0\"\0;", 20);
    auto xml = PropertyListCoding::encodeXML(PropertyDictionary{{"CFBundleName", "Rechner"}});
    ASSERT_TRUE(xml);
    struct Case {
        const char* label;
        std::string bytes;
        std::optional<PropertyDictionary> expected;
    };
    const Case cases[] = {
        {"text form", "\"CFBundleDisplayName\" = \"Rechner\";\n\"CFBundleName\" = \"Calc\";\n",
         PropertyDictionary{{"CFBundleDisplayName", "Rechner"}, {"CFBundleName", "Calc"}}},
        {"comments and blank lines",
         "/* Name under the icon */\n\n\"a\" = \"1\"; // trailing\n// whole line\n/* multi\nline */ "
         "\"b\"=\"2\";",
         PropertyDictionary{{"a", "1"}, {"b", "2"}}},
        {"escapes", R"("k" = "a\"b\\c\nd\te\U00e9\u20AC\101\ud83d\ude00\q";)",
         PropertyDictionary{{"k", "a\"b\\c\nd\te\xC3\xA9\xE2\x82\xAC"
                                  "A\xF0\x9F\x98\x80q"}}},
        {"a lone escaped surrogate is U+FFFD", R"("k" = "\UD800x";)",
         PropertyDictionary{{"k", "\xEF\xBF\xBDx"}}},
        {"bare words and a key alone", "CFBundleName = Calc.app;\n\"Solo\";",
         PropertyDictionary{{"CFBundleName", "Calc.app"}, {"Solo", "Solo"}}},
        {"braces", "{ \"a\" = \"1\"; }\n", PropertyDictionary{{"a", "1"}}},
        {"a later key wins", "\"a\" = \"1\"; \"a\" = \"2\";", PropertyDictionary{{"a", "2"}}},
        {"UTF-8 with its mark", "\xEF\xBB\xBF\"a\" = \"\xC3\xA9\";", PropertyDictionary{{"a", "\xC3\xA9"}}},
        {"UTF-16 little-endian", utf16le, PropertyDictionary{{"a", "\xC3\xA9"}}},
        {"UTF-16 big-endian", utf16be, PropertyDictionary{{"a", "\xF0\x9F\x98\x80"}}},
        {"empty", "", PropertyDictionary{}},
        {"XML", *xml, PropertyDictionary{{"CFBundleName", "Rechner"}}},
        {"binary", binaryPlist(),
         PropertyDictionary{{"CFBundleIdentifier", "com.example.Tool"},
                            {"LSUIElement", true},
                            {"Count", 42},
                            {"List", PropertyArray{1.5, PropertyDate{978307200.0 + 100.25}}}}},
        {"no semicolon", "\"a\" = \"1\"", std::nullopt},
        {"unterminated string", "\"a\" = \"1;", std::nullopt},
        {"unterminated comment", "\"a\" = \"1\"; /* no end", std::nullopt},
        {"backslash at the end", "\"a\" = \"1\\", std::nullopt},
        {"no equals sign", "\"a\" \"1\";", std::nullopt},
        {"a nested value", "\"a\" = (\"1\");", std::nullopt},
        {"an open brace", "{ \"a\" = \"1\";", std::nullopt},
        {"text after the braces", "{ } x", std::nullopt},
        {"broken XML", "<plist><dict><key>a</key>", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinuxBundles::decodeStrings(c.bytes), c.expected) << c.label;
    }
}

// Cut at every byte, or with any byte damaged, a file still gives either nothing or only what it holds.
TEST(LinuxBundlesLocalized, CutOrDamagedStringsFilesGiveNothingOrWhatTheyHold) {
    const std::string text = "/* c */ \"Name\" = \"R\\U00e9\\ud83d\\ude00\\101\\\"\"; Key = v;";
    const PropertyDictionary whole{{"Name", "R\xC3\xA9\xF0\x9F\x98\x80"
                                            "A\""},
                                   {"Key", "v"}};
    ASSERT_EQ(LinuxBundles::decodeStrings(text), whole);
    auto heldIn = [](const std::optional<PropertyDictionary>& part, const PropertyDictionary& all) {
        return !part || std::all_of(part->begin(), part->end(), [&all](const auto& entry) {
            auto found = all.find(entry.first);
            return found != all.end() && found->second == entry.second;
        });
    };
    for (std::size_t length = 0; length <= text.size(); ++length) {
        EXPECT_TRUE(heldIn(LinuxBundles::decodeStrings(text.substr(0, length)), whole)) << length;
        std::string damaged = text;
        if (length < damaged.size()) {
            damaged[length] = static_cast<char>(damaged[length] ^ 0x80);
        }
        (void)LinuxBundles::decodeStrings(damaged);
        (void)LinuxBundles::decodeStrings("\xFF\xFE" + text.substr(0, length));
    }
}

TEST(LinuxBundlesLocalized, TheFirstLanguageFolderWithReadableStringsWins) {
    TemporaryFolder folder;
    std::vector<std::string> preferred{"de-AT"};
    LinuxBundles bundles([&preferred] { return preferred; });
    const std::string resources = folder / "Tool.app/Contents/Resources";
    auto strings = [&](const std::string& language, const std::string& contents) {
        std::filesystem::create_directories(resources + "/" + language + ".lproj");
        test::writeFile(resources + "/" + language + ".lproj/InfoPlist.strings", contents);
    };
    std::filesystem::create_directories(folder / "Tool.app/Contents");
    EXPECT_FALSE(bundles.localizedInfoDictionary(folder / "Tool.app")) << "no resources at all";
    strings("Base", "\"CFBundleName\" = \"Base\";");
    EXPECT_EQ(bundles.localizedInfoDictionary(folder / "Tool.app"),
              (PropertyDictionary{{"CFBundleName", "Base"}}));
    strings("English", "\"CFBundleName\" = \"English\";");
    EXPECT_EQ(bundles.localizedInfoDictionary(folder / "Tool.app/"),
              (PropertyDictionary{{"CFBundleName", "English"}}));
    strings("de", "\"CFBundleName\" = \"Werkzeug\";");
    strings("de_AT", "\"CFBundleName\" = "); // unreadable: the next folder is asked
    EXPECT_EQ(bundles.localizedInfoDictionary(folder / "Tool.app"),
              (PropertyDictionary{{"CFBundleName", "Werkzeug"}}));
    preferred = {"fr-FR", "de-AT"};
    strings("fr", "\"CFBundleName\" = \"Outil\";");
    EXPECT_EQ(bundles.localizedInfoDictionary(folder / "Tool.app"),
              (PropertyDictionary{{"CFBundleName", "Outil"}}));
    EXPECT_FALSE(bundles.localizedInfoDictionary(folder / "Missing.app"));
    EXPECT_FALSE(bundles.localizedInfoDictionary(""));
}

std::string applicationEntry(const std::string& name, const std::string& extra = "") {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=/bin/true\n" + extra;
}

TEST(LinuxBundlesDesktopEntries, EarlierFoldersShadowLaterOnesByDesktopFileId) {
    TemporaryFolder folder;
    test::ScopedEnvironment home("XDG_DATA_HOME", folder / "home");
    test::ScopedEnvironment dirs("XDG_DATA_DIRS",
                                 "relative/share:" + folder / "local" + "::" + folder / "system/");
    for (const auto* sub : {"home/applications", "local/applications/kde", "system/applications/kde",
                            "system/applications/kde/deeper", "system/applications/folder.desktop"}) {
        std::filesystem::create_directories(folder / sub);
    }
    test::writeFile(folder / "home/applications/editor.desktop", applicationEntry("Mine"));
    test::writeFile(folder / "home/applications/kde-viewer.desktop", applicationEntry("Flat"));
    test::writeFile(folder / "home/applications/notes.txt", "not an entry");
    test::writeFile(folder / "home/applications/.hidden.desktop", applicationEntry("Dot"));
    test::writeFile(folder / "local/applications/kde/viewer.desktop", applicationEntry("Nested"));
    test::writeFile(folder / "local/applications/kde/player.desktop", applicationEntry("Player"));
    test::writeFile(folder / "system/applications/editor.desktop", applicationEntry("System"));
    test::writeFile(folder / "system/applications/kde/player.desktop", applicationEntry("Later"));
    test::writeFile(folder / "system/applications/kde/deeper/too-deep.desktop", applicationEntry("Deep"));
    test::writeFile(folder / "system/applications/mail.desktop", applicationEntry("Mail"));

    EXPECT_EQ(LinuxBundles::applicationFolders(),
              (std::vector<std::string>{folder / "home/applications", folder / "local/applications",
                                        folder / "system/applications"}));
    LinuxBundles bundles([] { return std::vector<std::string>{}; });
    // Watched by the application index, so an entry installed or removed there is noticed.
    EXPECT_EQ(bundles.platformApplicationFolders(),
              (std::vector<std::string>{folder / "home/applications", folder / "local/applications",
                                        folder / "system/applications"}));
    EXPECT_EQ(bundles.platformApplicationPaths(),
              (std::vector<std::string>{folder / "home/applications/editor.desktop",
                                        folder / "home/applications/kde-viewer.desktop",
                                        folder / "local/applications/kde/player.desktop",
                                        folder / "system/applications/mail.desktop"}));
    EXPECT_EQ(bundles.infoDictionary(folder / "local/applications/kde/player.desktop"),
              (PropertyDictionary{{"CFBundleName", "Player"},
                                  {"CFBundleIdentifier", "kde-player"},
                                  {"LSBackgroundOnly", false}}));
}

TEST(LinuxBundlesDesktopEntries, DefaultFoldersWithoutTheEnvironment) {
    test::ScopedEnvironment home("XDG_DATA_HOME", std::nullopt);
    test::ScopedEnvironment user("HOME", "/home/someone");
    test::ScopedEnvironment dirs("XDG_DATA_DIRS", "");
    EXPECT_EQ(LinuxBundles::applicationFolders(),
              (std::vector<std::string>{"/home/someone/.local/share/applications",
                                        "/usr/local/share/applications", "/usr/share/applications"}));
}

TEST(LinuxBundlesDesktopEntries, EntriesBecomeInformationDictionaries) {
    TemporaryFolder folder;
    test::ScopedEnvironment home("XDG_DATA_HOME", folder / "home");
    test::ScopedEnvironment dirs("XDG_DATA_DIRS", folder / "system");
    test::ScopedEnvironment searchPath("PATH", folder / "bin");
    std::filesystem::create_directories(folder / "home/applications");
    std::filesystem::create_directories(folder / "bin");
    test::writeFile(folder / "bin/present", "#!/bin/sh\n");
    std::filesystem::permissions(folder / "bin/present", std::filesystem::perms::owner_all);
    std::vector<std::string> preferred{"de-AT"};
    LinuxBundles bundles([&preferred] { return preferred; });

    struct Case {
        std::string extra;
        bool backgroundOnly;
    };
    const std::vector<Case> cases = {
        {"", false},
        {"NoDisplay=true\n", true},
        {"Hidden=true\n", true},
        {"NoDisplay=false\nHidden=false\n", false},
        {"TryExec=present\n", false},
        {"TryExec=" + folder / "bin/present" + "\n", false},
        {"TryExec=absent\n", true},
        {"TryExec=" + folder / "bin/absent" + "\n", true},
        {"TryExec=bin/present\n", true},
    };
    const std::string path = folder / "home/applications/app.desktop";
    for (const auto& c : cases) {
        test::writeFile(path, applicationEntry("Calculator", c.extra));
        const auto info = bundles.infoDictionary(path);
        ASSERT_TRUE(info) << c.extra;
        EXPECT_EQ(*info, (PropertyDictionary{{"CFBundleName", "Calculator"},
                                             {"CFBundleIdentifier", "app"},
                                             {"LSBackgroundOnly", c.backgroundOnly}}))
            << c.extra;
    }

    test::writeFile(path, applicationEntry("Calculator", "Name[de]=Rechner\nIcon=accessories-calculator\n"));
    EXPECT_EQ(bundles.infoDictionary(path),
              (PropertyDictionary{{"CFBundleName", "Rechner"},
                                  {"CFBundleIdentifier", "app"},
                                  {"LSBackgroundOnly", false},
                                  {"VeltoIconName", "accessories-calculator"}}));
    preferred = {"fr-FR"};
    EXPECT_EQ(bundles.infoDictionary(path)->at("CFBundleName"), PropertyValue("Calculator"));

    test::writeFile(path, "[Desktop Entry]\nType=Link\nName=Web\n");
    EXPECT_EQ(bundles.infoDictionary(path), std::nullopt);
    EXPECT_EQ(bundles.infoDictionary(folder / "home/applications/missing.desktop"), std::nullopt);
}

TEST(LinuxBundlesDesktopEntries, SettingsPanelsAreThePanelEntriesAndPureSettingsTools) {
    TemporaryFolder folder;
    test::ScopedEnvironment home("XDG_DATA_HOME", folder.path());
    test::ScopedEnvironment dirs("XDG_DATA_DIRS", folder / "none");
    std::filesystem::create_directories(folder / "applications/kde");
    auto entry = [&](const std::string& name, const std::string& rest) {
        test::writeFile(folder / ("applications/" + name),
                        "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=true\n" + rest);
    };
    entry("gnome-display-panel.desktop", "NoDisplay=true\nX-GNOME-Settings-Panel=display\nCategories=GTK;\n");
    entry("kde/kcm_mouse.desktop", "X-KDE-ServiceTypes=KService;KCModule;\n");
    entry("xfce-display-settings.desktop",
          "Categories=XFCE;GTK;Settings;DesktopSettings;X-XFCE-SettingsDialog;\n");
    entry("printers.desktop", "Categories=Settings;System;HardwareSettings;\n");
    entry("editor.desktop", "Categories=Utility;Settings;TextEditor;\n");
    entry("gone-panel.desktop", "Hidden=true\nX-GNOME-Settings-Panel=gone\n");
    entry("missing-panel.desktop", "TryExec=/nowhere/at/all\nX-GNOME-Settings-Panel=missing\n");
    entry("plain.desktop", "Categories=Game;\n");

    std::vector<std::string> names;
    for (const auto& path : LinuxBundles().platformSettingsPanelPaths()) {
        names.push_back(path.substr(folder.path().size() + 1));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{
                         "applications/gnome-display-panel.desktop", "applications/kde/kcm_mouse.desktop",
                         "applications/printers.desktop", "applications/xfce-display-settings.desktop"}));
    // A panel reads as a bundle with its desktop-file id, as applications do.
    auto info = LinuxBundles().infoDictionary(folder / "applications/kde/kcm_mouse.desktop");
    ASSERT_TRUE(info);
    EXPECT_EQ(*info->at("CFBundleIdentifier").asString(), "kde-kcm_mouse");
}

} // namespace
} // namespace velto
