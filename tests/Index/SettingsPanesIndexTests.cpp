#include "Index/SettingsPanesIndex.hpp"

#include "BundleFixtures.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <set>

using namespace velto;
using velto::testing::binaryPlist;
using velto::testing::makeBundle;
using velto::testing::xmlPlist;
using velto::testing::xmlString;

namespace {

std::string attributes(const std::string& allows) {
    return "<dict><key>SettingsExtensionAttributes</key><dict><key>allowsXAppleSystemPreferencesURLScheme</"
           "key>" +
           allows + "</dict></dict>";
}

class SettingsPanesIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim.bundles().setFallback(&reader);
        folder = sim.fileSystem().root() + "/Extensions";
        sim.fileSystem().createDirectories(folder);
    }

    // An extension that opens by deep link, with these further entries.
    void pane(const std::string& file, const std::string& identifier,
              std::vector<std::pair<std::string, std::string>> more = {}) {
        more.push_back({"CFBundleIdentifier", xmlString(identifier)});
        more.push_back({"EXAppExtensionAttributes", attributes("<true/>")});
        makeBundle(folder + "/" + file, xmlPlist(more));
    }

    std::vector<std::string> scanNames() {
        std::vector<std::string> names;
        for (const auto& p : SettingsPanesIndex::scanSynchronously(folder).panes) {
            names.push_back(p.name);
        }
        return names;
    }

    SimPlatform sim;
    velto::testing::PlistFileBundles reader;
    std::string folder;
};

} // namespace

TEST_F(SettingsPanesIndexTest, OnlyExtensionsThatSayTheDeepLinkMayOpenThemAreListed) {
    struct Case {
        const char* file;
        std::optional<std::string> plist; // none: no information dictionary
        bool listed;
    };
    auto with = [](const std::string& id, std::optional<std::string> extensionAttributes) {
        std::vector<std::pair<std::string, std::string>> entries{{"CFBundleName", xmlString(id)}};
        if (!id.empty()) {
            entries.push_back({"CFBundleIdentifier", xmlString(id)});
        }
        if (extensionAttributes) {
            entries.push_back({"EXAppExtensionAttributes", *extensionAttributes});
        }
        return xmlPlist(entries);
    };
    const Case cases[] = {
        {"Yes.appex", with("yes", attributes("<true/>")), true},
        {"False.appex", with("false", attributes("<false/>")), false},
        {"Integer.appex", with("integer", attributes("<integer>1</integer>")), false},
        {"String.appex", with("string", attributes(xmlString("true"))), false},
        {"Absent.appex", with("absent", "<dict><key>SettingsExtensionAttributes</key><dict/></dict>"), false},
        {"NoSettings.appex", with("nosettings", "<dict/>"), false},
        {"SettingsNotDict.appex",
         with("notdict", "<dict><key>SettingsExtensionAttributes</key><array><true/></array></dict>"), false},
        {"NoExtension.appex", with("noextension", std::nullopt), false},
        {"ExtensionNotDict.appex", with("extnotdict", xmlString("x")), false},
        {"NoIdentifier.appex", with("", attributes("<true/>")), false},
        {"NoInfo.appex", std::nullopt, false},
        {"Upper.APPEX", with("upper", attributes("<true/>")), false},
        {"Other.app", with("other", attributes("<true/>")), false},
        {".Hidden.appex", with("hidden", attributes("<true/>")), false},
        {"Binary.appex",
         binaryPlist(
             {{"CFBundleIdentifier", "binary"},
              {"CFBundleName", "binary"},
              {"EXAppExtensionAttributes",
               PropertyDictionary{{"SettingsExtensionAttributes",
                                   PropertyDictionary{{"allowsXAppleSystemPreferencesURLScheme", true}}}}}}),
         true},
    };
    for (const auto& c : cases) {
        makeBundle(folder + "/" + c.file, c.plist);
    }
    auto result = SettingsPanesIndex::scanSynchronously(folder);
    EXPECT_TRUE(result.succeeded);
    std::set<std::string> listed;
    for (const auto& p : result.panes) {
        listed.insert(p.identifier);
    }
    EXPECT_EQ(listed, (std::set<std::string>{"yes", "binary"}));
}

TEST_F(SettingsPanesIndexTest, NamePrecedence) {
    PropertyDictionary localized{{"CFBundleDisplayName", "Loc Display"}, {"CFBundleName", "Loc Name"}};
    PropertyDictionary localizedNameOnly{{"CFBundleName", "Loc Name"}};
    PropertyDictionary localizedNotString{{"CFBundleDisplayName", 3}};
    PropertyDictionary info{{"CFBundleDisplayName", "Display"}, {"CFBundleName", "Name"}};
    PropertyDictionary infoNameOnly{{"CFBundleName", " \tName\t "}};
    PropertyDictionary blank{{"CFBundleDisplayName", "   "}, {"CFBundleName", "Name"}};
    PropertyDictionary none;
    struct Case {
        const char* label;
        const PropertyDictionary* localized;
        const PropertyDictionary* info;
        const char* identifier;
        const char* name;
    };
    const Case cases[] = {
        {"localized display name first", &localized, &info, "a", "Loc Display"},
        {"then the localized bundle name", &localizedNameOnly, &info, "a", "Loc Name"},
        {"then the display name", &localizedNotString, &info, "a", "Display"},
        {"then the bundle name, trimmed", nullptr, &infoNameOnly, "a", "Name"},
        {"a blank name stays blank", nullptr, &blank, "a", ""},
        {"then the file name", nullptr, &none, "a", "Bluetooth"},
        {"headphones whatever the bundle says", &localized, &info, "com.apple.HeadphoneSettings",
         "Headphones"},
        {"battery whatever the bundle says", nullptr, &none, "com.apple.Battery-Settings.extension",
         "Battery"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SettingsPanesIndex::name(c.localized, *c.info, "/x/Bluetooth.appex", c.identifier), c.name)
            << c.label;
    }
}

TEST_F(SettingsPanesIndexTest, NamesFromRealBundlesSortedByName) {
    pane("Head.appex", "com.apple.HeadphoneSettings", {{"CFBundleDisplayName", xmlString("Ear Buds")}});
    pane("Bat.appex", "com.apple.Battery-Settings.extension");
    pane("Wallpaper.appex", "com.apple.Wallpaper-Settings.extension");
    pane("Disp.appex", "com.apple.Displays-Settings.extension",
         {{"CFBundleDisplayName", xmlString("displays")}, {"CFBundleName", xmlString("Zzz")}});
    EXPECT_EQ(scanNames(), (std::vector<std::string>{"Battery", "displays", "Headphones", "Wallpaper"}));
}

TEST_F(SettingsPanesIndexTest, TheScanNamesPanesByTheirLocalizedStringsFirst) {
    pane("Net.appex", "com.apple.Network-Settings.extension",
         {{"CFBundleDisplayName", xmlString("Network")}, {"CFBundleName", xmlString("NetworkSettings")}});
    sim.bundles().setLocalizedInfoDictionary(folder + "/Net.appex",
                                             {{"CFBundleDisplayName", "R\xC3\xA9seau"}});
    pane("Sound.appex", "com.apple.Sound-Settings.extension", {{"CFBundleDisplayName", xmlString("Sound")}});
    sim.bundles().setLocalizedInfoDictionary(folder + "/Sound.appex", {{"CFBundleName", "Son"}});
    pane("Keys.appex", "com.apple.Keyboard-Settings.extension",
         {{"CFBundleDisplayName", xmlString("Keyboard")}});
    sim.bundles().setLocalizedInfoDictionary(folder + "/Keys.appex",
                                             {{"NSHumanReadableCopyright", "\xC2\xA9"}});
    pane("Head.appex", "com.apple.HeadphoneSettings");
    sim.bundles().setLocalizedInfoDictionary(folder + "/Head.appex", {{"CFBundleDisplayName", "Casque"}});
    // Localized names first, the unlocalized ones when the strings have none, the fixed names above all.
    EXPECT_EQ(scanNames(), (std::vector<std::string>{"Headphones", "Keyboard", "R\xC3\xA9seau", "Son"}));
}

TEST_F(SettingsPanesIndexTest, ItemsOpenTheirPaneByDeepLink) {
    pane("Head.appex", "com.apple.HeadphoneSettings");
    pane("Bad.appex", "not a link");
    SettingsPanesIndex index(folder);
    EXPECT_FALSE(index.lastScanSucceeded());
    bool done = false;
    index.rescan([&] { done = true; });
    sim.runUntilIdle();
    EXPECT_TRUE(done);
    EXPECT_TRUE(index.lastScanSucceeded());
    ASSERT_EQ(index.items().size(), 2u);

    const auto& item = index.items()()[1];
    EXPECT_EQ(item.id, "pane:com.apple.HeadphoneSettings");
    EXPECT_EQ(item.title, "Headphones");
    EXPECT_EQ(item.subtitle, "System Settings");
    EXPECT_EQ(item.kind, LaunchItem::Kind::command);
    EXPECT_EQ(item.icon.type, LaunchItem::Icon::Type::symbol);
    EXPECT_EQ(item.icon.value, "gearshape");
    EXPECT_EQ(item.keywords, (std::vector<std::string>{"settings", "preferences", "system"}));
    EXPECT_EQ(item.accessory, "Settings");
    EXPECT_FALSE(item.isEphemeral);
    EXPECT_FALSE(item.revealURL);
    item.run();
    EXPECT_EQ(sim.workspace().openedURLs,
              std::vector<std::string>{"x-apple.systempreferences:com.apple.HeadphoneSettings"});

    // An identifier that makes no valid link opens nothing.
    const auto& bad = index.items()()[0];
    EXPECT_EQ(bad.id, "pane:not a link");
    bad.run();
    EXPECT_EQ(sim.workspace().openedURLs.size(), 1u);
}

TEST_F(SettingsPanesIndexTest, AMissingFolderHasNoPanesAnUnreadableOneFails) {
    SettingsPanesIndex missing(folder + "/Nowhere");
    missing.rescan();
    sim.runUntilIdle();
    EXPECT_TRUE(missing.items().empty());
    EXPECT_TRUE(missing.lastScanSucceeded());

    pane("Head.appex", "com.apple.HeadphoneSettings");
    SettingsPanesIndex index(folder);
    index.rescan();
    sim.runUntilIdle();
    ASSERT_EQ(index.items().size(), 1u);
    sim.fileSystem().setUnreadable(folder, true);
    index.rescan();
    sim.runUntilIdle();
    EXPECT_TRUE(index.items().empty());
    EXPECT_FALSE(index.lastScanSucceeded());
}

TEST_F(SettingsPanesIndexTest, ScansWaitForEachOther) {
    pane("Head.appex", "com.apple.HeadphoneSettings");
    SettingsPanesIndex index(folder);
    int told = 0;
    auto subscription = index.items().subscribe([&](const std::vector<LaunchItem>&) { ++told; });
    std::vector<int> completed;
    index.rescan([&] { completed.push_back(1); });
    index.rescan([&] { completed.push_back(2); });
    EXPECT_EQ(sim.simRunner(RunnerKind::userInitiated).pendingCount(), 1u);
    sim.runUntilIdle();
    EXPECT_EQ(completed, (std::vector<int>{1, 2}));
    EXPECT_EQ(told, 1); // the second scan found the same panes
}

TEST_F(SettingsPanesIndexTest, ADesktopPanelOpensThroughItsEntry) {
    const SettingsPanesIndex::Pane panel{"Displays", "gnome-display-panel",
                                         "/usr/share/applications/gnome-display-panel.desktop"};
    const auto item = SettingsPanesIndex::item(panel);
    EXPECT_EQ(item.id, "pane:gnome-display-panel");
    EXPECT_EQ(item.title, "Displays");
    EXPECT_EQ(item.subtitle, "Settings");
    EXPECT_EQ(item.accessory, "Settings");
    EXPECT_EQ(item.kind, LaunchItem::Kind::command);
    item.run();
    EXPECT_TRUE(sim.workspace().openedURLs.empty());
    ASSERT_EQ(sim.workspace().openedApplications.size(), 1u);
    EXPECT_EQ(sim.workspace().openedApplications[0].bundlePath, *panel.entryPath);
    EXPECT_TRUE(sim.workspace().openedApplications[0].configuration.activates);
}
