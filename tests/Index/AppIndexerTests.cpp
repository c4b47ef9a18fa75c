#include "Index/AppIndexer.hpp"
#include "Index/ItemSourceTesting.hpp"
#include "Index/PathText.hpp"
#include "Search/SearchEngine.hpp"
#include "Search/UsageStore.hpp"

#include "BundleFixtures.hpp"
#include "Platform/Linux/LinuxBundles.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

using namespace velto;
using velto::testing::binaryPlist;
using velto::testing::makeBundle;
using velto::testing::makeSymlink;
using velto::testing::xmlPlist;
using velto::testing::xmlString;

namespace {

class AppIndexerTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim.bundles().setFallback(&reader);
        base = sim.fileSystem().root() + "/apps";
        sim.fileSystem().createDirectories(base);
    }

    // A bundle at base/relative named by its bundle name.
    std::string app(const std::string& relative, std::vector<std::pair<std::string, std::string>> info = {}) {
        auto path = base + "/" + relative;
        if (info.empty()) {
            info.push_back({"CFBundleName", xmlString(PathText::lastComponentWithoutExtension(path))});
        }
        makeBundle(path, xmlPlist(info));
        return path;
    }

    void scan(AppIndexer& indexer) {
        indexer.rescan();
        sim.runUntilIdle();
    }

    static std::vector<std::string> titles(const AppIndexer& indexer) {
        std::vector<std::string> result;
        for (const auto& item : indexer.items()()) {
            result.push_back(item.title);
        }
        return result;
    }

    static std::set<std::string> titleSet(const AppIndexer& indexer) {
        auto list = titles(indexer);
        return {list.begin(), list.end()};
    }

    SimPlatform sim;
    velto::testing::PlistFileBundles reader;
    std::string base;
};

} // namespace

TEST_F(AppIndexerTest, WalksTwoPlainFolderLevelsAndNeverIntoBundlesLinksOrDottedFolders) {
    auto search = base + "/Search";
    app("Search/Direct.app");
    app("Search/Sub/InSub.app");
    app("Search/Sub/Sub2/TwoDown.app");
    app("Search/A/B/C/ThreeDown.app");
    app("Search/Tools 2.0/InTools.app");
    app("Search/Upper.APP");
    app("Search/Outer.app");
    app("Search/Outer.app/Contents/Applications/Inner.app");
    app("Search/.Hidden.app");
    app("Search/.hidden/InHidden.app");
    app("Elsewhere/Target.app", {{"CFBundleName", xmlString("Linked")}});
    makeSymlink(base + "/Elsewhere/Target.app", search + "/Link.app");
    app("Elsewhere/Folder/ViaLinkedFolder.app");
    makeSymlink(base + "/Elsewhere/Folder", search + "/LinkedFolder");
    sim.fileSystem().writeFileAtomically(search + "/File.app", "not a bundle");
    makeBundle(search + "/NoInfo.app", std::nullopt);
    makeBundle(search + "/Binary.app", binaryPlist({{"CFBundleName", "From Binary"}}));

    AppIndexer indexer;
    indexer.configure({search});
    scan(indexer);

    EXPECT_EQ(titleSet(indexer), (std::set<std::string>{"Direct", "InSub", "TwoDown", "Outer", "Linked",
                                                        "NoInfo", "From Binary"}));
    // The link is listed under its own path, not its target's.
    auto& items = indexer.items()();
    auto linked =
        std::find_if(items.begin(), items.end(), [](const LaunchItem& i) { return i.title == "Linked"; });
    ASSERT_NE(linked, items.end());
    EXPECT_EQ(linked->id, "app:" + search + "/Link.app");
    EXPECT_TRUE(indexer.lastScanSucceeded());
}

TEST_F(AppIndexerTest, DescribesNamesAndLeavesOutWhatHasNoNameToShow) {
    struct Case {
        const char* bundle;
        std::vector<std::pair<std::string, std::string>> info;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {"Both.app",
         {{"CFBundleDisplayName", xmlString("Display")}, {"CFBundleName", xmlString("Bundle")}},
         "Display"},
        {"BundleOnly.app", {{"CFBundleName", xmlString("Bundle")}}, "Bundle"},
        {"Fallback.app", {{"CFBundleIdentifier", xmlString("x.y")}}, "Fallback"},
        {"NotAString.app",
         {{"CFBundleDisplayName", "<integer>3</integer>"}, {"CFBundleName", xmlString("Named")}},
         "Named"},
        // A blank display name is taken, trims to nothing and has no letter: the bundle name is not
        // consulted.
        {"Blank.app",
         {{"CFBundleDisplayName", xmlString("   ")}, {"CFBundleName", xmlString("Bundle")}},
         std::nullopt},
        {"Spaced.app", {{"CFBundleName", xmlString(" \t Spaced  Out \n")}}, "Spaced  Out"},
        {"Marks.app", {{"CFBundleName", xmlString("\u200E\u00A0Marked\u200F\u0007")}}, "Marked"},
        {"Stars.app", {{"CFBundleName", xmlString("\u2605\u2605")}}, std::nullopt},
        {"Punctuation.app", {{"CFBundleName", xmlString("!?-.")}}, std::nullopt},
        {"Digits.app", {{"CFBundleName", xmlString("3D Viewer 7")}}, "3D Viewer 7"},
        {"Kana.app", {{"CFBundleName", xmlString("\u30C6\u30B9\u30C8")}}, "\u30C6\u30B9\u30C8"},
        {"Hidden.app",
         {{"CFBundleName", xmlString("Hidden")}, {"LSBackgroundOnly", "<true/>"}},
         std::nullopt},
        {"NotHidden.app",
         {{"CFBundleName", xmlString("NotHidden")}, {"LSBackgroundOnly", xmlString("yes")}},
         "NotHidden"},
        // Marked as a menu-bar element, but not a system bundle: listed.
        {"Element.app", {{"CFBundleName", xmlString("Element")}, {"LSUIElement", "<true/>"}}, "Element"},
    };
    for (const auto& c : cases) {
        auto path = base + "/" + c.bundle;
        makeBundle(path, xmlPlist(c.info));
        auto described = AppIndexer::describe(path);
        if (c.name) {
            ASSERT_TRUE(described) << c.bundle;
            EXPECT_EQ(described->name, *c.name) << c.bundle;
            EXPECT_EQ(described->path, path);
        } else {
            EXPECT_FALSE(described) << c.bundle << " " << (described ? described->name : "");
        }
    }
    EXPECT_EQ(AppIndexer::describe(base + "/Fallback.app")->bundleIdentifier, "x.y");
    EXPECT_FALSE(AppIndexer::describe(base + "/Both.app")->bundleIdentifier);
    EXPECT_FALSE(AppIndexer::describe(base + "/Missing.app"));
}

TEST_F(AppIndexerTest, TruthyValues) {
    struct Case {
        std::optional<PropertyValue> value;
        bool truthy;
    };
    const Case cases[] = {
        {PropertyValue(true), true},
        {PropertyValue(false), false},
        {PropertyValue("1"), true},
        {PropertyValue("YES"), true},
        {PropertyValue("true"), true},
        {PropertyValue("yes"), false},
        {PropertyValue("True"), false},
        {PropertyValue("0"), false},
        {PropertyValue(""), false},
        {PropertyValue(1), true},
        {PropertyValue(-2), true},
        {PropertyValue(0), false},
        {PropertyValue(0.5), true},
        {PropertyValue(0.0), false},
        {PropertyValue(PropertyArray{}), false},
        {PropertyValue(PropertyDictionary{}), false},
        {std::nullopt, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(AppIndexer::truthy(c.value ? &*c.value : nullptr), c.truthy) << "case " << i;
    }
}

TEST_F(AppIndexerTest, BackgroundOnlyAndSystemElementsAreLeftOut) {
    auto info = [](const char* key, PropertyValue value) {
        return PropertyDictionary{{"CFBundleName", "Agent"}, {key, std::move(value)}};
    };
    sim.bundles().setInfoDictionary("/System/Library/CoreServices/Agent.app", info("LSUIElement", true));
    sim.bundles().setInfoDictionary("/System/Applications/Agent.app", info("LSUIElement", "1"));
    sim.bundles().setInfoDictionary("/System/Applications/Shown.app", info("LSUIElement", "yes"));
    sim.bundles().setInfoDictionary("/Applications/Agent.app", info("LSUIElement", true));
    sim.bundles().setInfoDictionary("/Systemic/Agent.app", info("LSUIElement", true));
    for (auto value : {PropertyValue("1"), PropertyValue("YES"), PropertyValue("true"), PropertyValue(true),
                       PropertyValue(7)}) {
        sim.bundles().setInfoDictionary("/Applications/Background.app", info("LSBackgroundOnly", value));
        EXPECT_FALSE(AppIndexer::describe("/Applications/Background.app"));
    }
    sim.bundles().setInfoDictionary("/Applications/Background.app", info("LSBackgroundOnly", "yes"));
    EXPECT_TRUE(AppIndexer::describe("/Applications/Background.app"));

    EXPECT_FALSE(AppIndexer::describe("/System/Library/CoreServices/Agent.app"));
    EXPECT_FALSE(AppIndexer::describe("/System/Applications/Agent.app"));
    EXPECT_TRUE(AppIndexer::describe("/System/Applications/Shown.app"));
    EXPECT_TRUE(AppIndexer::describe("/Applications/Agent.app"));
    EXPECT_TRUE(AppIndexer::describe("/Systemic/Agent.app"));
}

TEST_F(AppIndexerTest, FinderIsAlwaysListedAndSoAreThePlatformsOtherApplications) {
    sim.bundles().setInfoDictionary(AppIndexer::finderPath,
                                    {{"CFBundleName", "Finder"}, {"CFBundleIdentifier", "com.apple.finder"}});
    AppIndexer indexer;
    scan(indexer);
    EXPECT_EQ(titles(indexer), std::vector<std::string>{"Finder"});

    sim.bundles().platformPaths = {"/usr/share/applications/org.example.Editor.desktop"};
    sim.bundles().setInfoDictionary(
        sim.bundles().platformPaths[0],
        {{"CFBundleName", "Editor"}, {"CFBundleIdentifier", "org.example.Editor"}});
    scan(indexer);
    EXPECT_EQ(titles(indexer), (std::vector<std::string>{"Editor", "Finder"}));
    EXPECT_EQ(indexer.items()().front().subtitle, "/usr/share/applications");
}

TEST_F(AppIndexerTest, OneItemPerStandardizedPathAndOnePerCopy) {
    app("One/Same.app", {{"CFBundleName", xmlString("Copy One")}});
    app("Two/Same.app", {{"CFBundleName", xmlString("Copy Two")}});
    AppIndexer indexer;
    indexer.configure({base + "/One", base + "/One/", base + "/Two/../One", base + "/./Two", base + "/Two"});
    scan(indexer);
    ASSERT_EQ(titles(indexer), (std::vector<std::string>{"Copy One", "Copy Two"}));
    EXPECT_EQ(indexer.items()()[0].id, "app:" + base + "/One/Same.app");
    EXPECT_EQ(indexer.items()()[1].id, "app:" + base + "/Two/Same.app");
    // The first path seen for a bundle is the one kept, as the listing gave it.
    EXPECT_EQ(indexer.items()()[0].revealURL, base + "/One/Same.app");
}

TEST_F(AppIndexerTest, SortedByLocalizedCaseInsensitiveName) {
    for (auto name : {"Zed", "apple", "Apple", "banana", "\u00C4rger"}) {
        app(std::string("S/") + name + (std::string(name) == "Apple" ? "2" : "") + ".app",
            {{"CFBundleName", xmlString(name)}});
    }
    AppIndexer indexer;
    indexer.configure({base + "/S"});
    scan(indexer);
    auto list = titles(indexer);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ((std::set<std::string>{list[0], list[1]}), (std::set<std::string>{"apple", "Apple"}));
    EXPECT_EQ(list[2], "\u00C4rger");
    EXPECT_EQ(list[3], "banana");
    EXPECT_EQ(list[4], "Zed");
}

TEST_F(AppIndexerTest, Keywords) {
    struct Case {
        const char* name;
        std::optional<std::string> identifier;
        std::vector<std::string> keywords;
    };
    const Case cases[] = {
        {"Safari", "com.apple.Safari", {"com.apple.Safari", "Safari"}},
        {"Visual Studio Code", std::nullopt, {"VSC"}},
        {"Photo-booth", std::nullopt, {"Pb"}},
        {"Mail", "mail", {"mail", "mail"}},
        {"Solo", "com.example.", {"com.example.", "example"}},
        {"Solo", "...", {"..."}},
        {"  a--b  c ", std::nullopt, {"abc"}},
        {"\u00C9cole Nationale", std::nullopt, {"\u00C9N"}},
        {"e\u0301cole Nationale", std::nullopt, {"e\u0301N"}}, // an initial is a whole character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppIndexer::keywords(c.name, c.identifier), c.keywords) << c.name;
    }
}

TEST_F(AppIndexerTest, ItemsCarryTheBundleAndOpenIt) {
    auto home = sim.fileSystem().homeDirectory();
    makeBundle(home + "/Applications/Code.app",
               xmlPlist({{"CFBundleName", xmlString("Visual Studio Code")},
                         {"CFBundleIdentifier", xmlString("com.example.CodeEditor")}}));
    makeBundle(home + "/Loose.app", xmlPlist({{"CFBundleName", xmlString("Loose")}}));
    AppIndexer indexer;
    indexer.configure({home + "/Applications", home});
    scan(indexer);
    ASSERT_EQ(indexer.items().size(), 2u);
    const auto& loose = indexer.items()()[0];
    EXPECT_EQ(loose.title, "Loose");
    EXPECT_EQ(loose.id, "app:" + home + "/Loose.app");
    EXPECT_EQ(loose.subtitle, "~");
    EXPECT_EQ(loose.revealURL, home + "/Loose.app");

    const auto& code = indexer.items()()[1];
    EXPECT_EQ(code.id, "app:" + home + "/Applications/Code.app");
    EXPECT_EQ(code.title, "Visual Studio Code");
    EXPECT_EQ(code.subtitle, "~/Applications");
    EXPECT_EQ(code.kind, LaunchItem::Kind::application);
    EXPECT_EQ(code.icon.type, LaunchItem::Icon::Type::file);
    EXPECT_EQ(code.icon.value, home + "/Applications/Code.app");
    EXPECT_EQ(code.keywords, (std::vector<std::string>{"com.example.CodeEditor", "CodeEditor", "VSC"}));
    EXPECT_EQ(code.accessory, "Application");
    EXPECT_FALSE(code.isEphemeral);
    EXPECT_EQ(code.revealURL, home + "/Applications/Code.app");

    code.run();
    ASSERT_EQ(sim.workspace().openedApplications.size(), 1u);
    EXPECT_EQ(sim.workspace().openedApplications[0].bundlePath, home + "/Applications/Code.app");
    EXPECT_TRUE(sim.workspace().openedApplications[0].configuration.activates);
}

TEST_F(AppIndexerTest, TheScanDeliversItsItemsPreparedForTheRanking) {
    app("Safari.app");
    app("Calendar.app",
        {{"CFBundleName", xmlString("Calendar")}, {"CFBundleIdentifier", xmlString("com.example.cal")}});
    app("Utilities/System Settings.app");
    AppIndexer indexer;
    indexer.configure({base});
    scan(indexer);
    const auto& items = indexer.items();
    ASSERT_EQ(items.prepared().size(), items.size());
    UsageStore usage(sim.userDefaults());
    for (std::string query : {"s", "cal", "example", "sys set", "zz"}) {
        SCOPED_TRACE(query);
        EXPECT_EQ(SearchEngine::results(query, items.get(), items.prepared(), {}, usage, 10),
                  SearchEngine::results(query, items.get(), {}, usage, 10));
    }
    // A list stored without one has none.
    ItemSourceTesting::setItems(indexer, {});
    EXPECT_TRUE(indexer.items().prepared().empty());
}

TEST_F(AppIndexerTest, ABurstOfFolderEventsGivesOneScanAndOneIndexChange) {
    auto search = base + "/Watched";
    app("Watched/First.app");
    AppIndexer indexer;
    int changes = 0;
    indexer.onIndexChanged = [&] { ++changes; };
    indexer.configure({search});
    scan(indexer);
    EXPECT_EQ(changes, 0); // a direct rescan tells nobody
    EXPECT_EQ(titles(indexer), std::vector<std::string>{"First"});

    auto& runner = sim.simRunner(RunnerKind::userInitiated);
    auto scansBefore = runner.postedCount();
    app("Watched/Second.app");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(sim.directoryWatcher().fire(search), 1u);
        sim.advance(seconds(0.2));
    }
    sim.advance(seconds(1.2)); // 1.4 s after the last event
    EXPECT_EQ(runner.postedCount(), scansBefore);
    EXPECT_EQ(changes, 0);
    sim.advance(seconds(0.1));
    EXPECT_EQ(runner.postedCount(), scansBefore + 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(titles(indexer), (std::vector<std::string>{"First", "Second"}));
    sim.advance(seconds(10));
    EXPECT_EQ(changes, 1);
}

TEST_F(AppIndexerTest, ThePlatformsApplicationFoldersAreWatchedLikeTheSearchFolders) {
    const std::string entries = base + "/entries";
    sim.bundles().platformFolders = {entries};
    AppIndexer indexer;
    int changes = 0;
    indexer.onIndexChanged = [&] { ++changes; };
    indexer.configure({base + "/Search"});
    scan(indexer);
    ASSERT_TRUE(titles(indexer).empty());

    const std::string editor = entries + "/org.example.Editor.desktop";
    sim.bundles().platformPaths = {editor};
    sim.bundles().setInfoDictionary(
        editor, {{"CFBundleName", "Editor"}, {"CFBundleIdentifier", "org.example.Editor"}});
    EXPECT_EQ(sim.directoryWatcher().fire(entries), 1u);
    sim.advance(seconds(1.4));
    EXPECT_EQ(changes, 0); // the same debounce as the search folders
    sim.advance(seconds(0.1));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(titles(indexer), std::vector<std::string>{"Editor"});
}

TEST_F(AppIndexerTest, DirectRescansRunOneAfterAnotherEachReadingTheFoldersAtItsStart) {
    app("A/InA.app");
    app("B/InB.app");
    AppIndexer indexer;
    int changes = 0;
    indexer.onIndexChanged = [&] { ++changes; };
    std::vector<bool> scanning;
    auto subscription = indexer.isScanning().subscribe([&](const bool& value) { scanning.push_back(value); });
    indexer.configure({base + "/A"});

    std::vector<std::string> completed;
    indexer.rescan([&] { completed.push_back("first:" + titles(indexer).at(0)); });
    indexer.rescan([&] { completed.push_back("second:" + titles(indexer).at(0)); });
    indexer.configure({base + "/B"}); // before the first scan has ended, after it started

    auto& runner = sim.simRunner(RunnerKind::userInitiated);
    EXPECT_EQ(runner.pendingCount(), 1u); // the second waits for the first
    EXPECT_TRUE(indexer.isScanning()());
    ASSERT_TRUE(runner.runTask(0));
    sim.executor().runUntilIdle();
    EXPECT_EQ(completed, std::vector<std::string>{"first:InA"});
    EXPECT_EQ(runner.pendingCount(), 1u);
    sim.runUntilIdle();
    EXPECT_EQ(completed, (std::vector<std::string>{"first:InA", "second:InB"}));
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(indexer.isScanning()());
    // isScanning tells only of changes: the second scan began while it was still true... and false at its
    // end.
    EXPECT_EQ(scanning, (std::vector<bool>{true, false, true, false}));
}

TEST_F(AppIndexerTest, ConfigureReinstallsWatchersOnlyWhenTheFolderListChanges) {
    auto a = base + "/A";
    auto b = base + "/B";
    sim.fileSystem().createDirectories(a);
    sim.fileSystem().createDirectories(b);
    AppIndexer indexer;
    indexer.configure({a, b});
    EXPECT_EQ(sim.directoryWatcher().watchedPaths(), (std::vector<std::string>{a, b}));
    EXPECT_EQ(sim.simRunner(RunnerKind::userInitiated).postedCount(), 0u); // configuring never scans

    // Were they reinstalled now, the unwatchable folder would lose its watcher.
    sim.directoryWatcher().setUnwatchable(a, true);
    indexer.configure({a, b});
    EXPECT_EQ(sim.directoryWatcher().watchedPaths(), (std::vector<std::string>{a, b}));
    indexer.configure({b, a});
    EXPECT_EQ(sim.directoryWatcher().watchedPaths(), std::vector<std::string>{b});

    // The folder that cannot be watched is still scanned.
    app("A/Unwatched.app");
    scan(indexer);
    EXPECT_EQ(titles(indexer), std::vector<std::string>{"Unwatched"});
}

TEST_F(AppIndexerTest, ReportsWhetherEveryExistingFolderCouldBeListed) {
    app("Readable/Here.app");
    app("Unreadable/Hidden.app");
    AppIndexer indexer;
    EXPECT_FALSE(indexer.lastScanSucceeded());
    indexer.configure({base + "/Readable", base + "/Missing"});
    scan(indexer);
    EXPECT_TRUE(indexer.lastScanSucceeded()); // a missing folder holds nothing to miss

    indexer.configure({base + "/Readable", base + "/Unreadable"});
    sim.fileSystem().setUnreadable(base + "/Unreadable", true);
    scan(indexer);
    EXPECT_FALSE(indexer.lastScanSucceeded());
    EXPECT_EQ(titles(indexer), std::vector<std::string>{"Here"});

    sim.fileSystem().setUnreadable(base + "/Unreadable", false);
    scan(indexer);
    EXPECT_TRUE(indexer.lastScanSucceeded());
    EXPECT_EQ(titles(indexer), (std::vector<std::string>{"Here", "Hidden"}));
}

TEST_F(AppIndexerTest, ItemsTellOnlyOfChangedIdsAndARemovedApplicationGoes) {
    auto gone = app("S/Gone.app");
    app("S/Stays.app");
    AppIndexer indexer;
    indexer.configure({base + "/S"});
    int told = 0;
    auto subscription = indexer.items().subscribe([&](const std::vector<LaunchItem>&) { ++told; });
    scan(indexer);
    scan(indexer);
    EXPECT_EQ(told, 1);
    std::filesystem::remove_all(gone);
    scan(indexer);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(titles(indexer), std::vector<std::string>{"Stays"});
}

TEST_F(AppIndexerTest, AnIndexerThatGoesMidScanIsLeftAlone) {
    auto search = base + "/S";
    app("S/One.app");
    bool completed = false;
    {
        AppIndexer indexer;
        indexer.configure({search});
        indexer.rescan([&] { completed = true; });
        sim.directoryWatcher().fire(search);
    }
    EXPECT_TRUE(sim.directoryWatcher().watchedPaths().empty());
    sim.advance(seconds(5));
    EXPECT_TRUE(completed); // its waiting caller is not left hanging
}

namespace {

// Real bundles read as the Linux platform reads them (stamps included), counting each dictionary read.
class CountingBundles final : public Bundles {
public:
    std::optional<PropertyDictionary> infoDictionary(const std::string& bundlePath) const override {
        {
            std::lock_guard lock(mutex_);
            ++reads_[bundlePath];
        }
        return real_.infoDictionary(bundlePath);
    }
    std::optional<Stamp> infoDictionaryStamp(const std::string& bundlePath) const override {
        return real_.infoDictionaryStamp(bundlePath);
    }
    std::optional<PropertyDictionary> localizedInfoDictionary(const std::string&) const override {
        return std::nullopt;
    }
    std::optional<PropertyValue> readPropertyList(const std::string& path) const override {
        return real_.readPropertyList(path);
    }
    std::vector<std::string> platformApplicationPaths() const override { return {}; }
    std::vector<std::string> platformApplicationFolders() const override { return {}; }

    int reads(const std::string& bundlePath) const {
        std::lock_guard lock(mutex_);
        auto it = reads_.find(bundlePath);
        return it == reads_.end() ? 0 : it->second;
    }

private:
    LinuxBundles real_;
    mutable std::mutex mutex_;
    mutable std::map<std::string, int> reads_;
};

// What the ranking and the row show of each item.
std::vector<std::vector<std::string>> shown(const std::vector<LaunchItem>& items) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& item : items) {
        std::vector<std::string> row{item.id, item.title, item.subtitle.value_or("-"),
                                     item.revealURL.value_or("-")};
        row.insert(row.end(), item.keywords.begin(), item.keywords.end());
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::vector<std::string>> shownByAFullScan(const std::vector<std::string>& directories) {
    std::vector<LaunchItem> items;
    for (const auto& application : AppIndexer::scanSynchronously(directories).applications) {
        items.push_back(AppIndexer::item(application));
    }
    return shown(items);
}

} // namespace

TEST_F(AppIndexerTest, ARescanReadsAgainOnlyTheBundlesWhoseInformationFileChanged) {
    CountingBundles counting;
    sim.bundles().setFallback(&counting);
    auto named = [](const std::string& name) { return xmlPlist({{"CFBundleName", xmlString(name)}}); };
    auto alpha = app("S/Alpha.app");
    auto beta = app("S/Beta.app");
    auto gamma = app("S/Gamma.app");
    auto delta = app("S/Sub/Delta.app");
    const auto bare = base + "/S/Bare.app"; // no information file: nothing to stamp, so read every time
    sim.fileSystem().createDirectories(bare + "/Contents");
    AppIndexer indexer;
    indexer.configure({base + "/S"});
    scan(indexer);
    scan(indexer);
    for (const auto& path : {alpha, beta, gamma, delta}) {
        EXPECT_EQ(counting.reads(path), 1) << path;
    }
    EXPECT_EQ(counting.reads(bare), 2);

    // Alpha grows and keeps its time; Beta keeps its size and gets another time; Gamma stays; Delta goes
    // and Epsilon comes.
    const auto info = [](const std::string& bundle) { return bundle + "/Contents/Info.plist"; };
    const auto alphaTime = std::filesystem::last_write_time(info(alpha));
    ASSERT_TRUE(sim.fileSystem().writeFileAtomically(info(alpha), named("Alpha Two")));
    std::filesystem::last_write_time(info(alpha), alphaTime);
    const auto betaTime = std::filesystem::last_write_time(info(beta));
    ASSERT_TRUE(sim.fileSystem().writeFileAtomically(info(beta), named("Btea")));
    std::filesystem::last_write_time(info(beta), betaTime + std::chrono::seconds(1));
    std::filesystem::remove_all(delta);
    auto epsilon = app("S/Epsilon.app");
    scan(indexer);
    EXPECT_EQ(counting.reads(alpha), 2);
    EXPECT_EQ(counting.reads(beta), 2);
    EXPECT_EQ(counting.reads(gamma), 1);
    EXPECT_EQ(counting.reads(epsilon), 1);
    EXPECT_EQ(titles(indexer), (std::vector<std::string>{"Alpha Two", "Bare", "Btea", "Epsilon", "Gamma"}));
    EXPECT_EQ(shown(indexer.items()()), shownByAFullScan({base + "/S"}));

    // A bundle that comes back after a scan without it is read again.
    app("S/Sub/Delta.app");
    const int gammaReads = counting.reads(gamma); // the full scan read it too
    scan(indexer);
    EXPECT_EQ(counting.reads(delta), 2);
    EXPECT_EQ(counting.reads(gamma), gammaReads);
    EXPECT_EQ(shown(indexer.items()()), shownByAFullScan({base + "/S"}));
}

TEST_F(AppIndexerTest, BundlesReadOnSeveralThreadsGiveWhatOneThreadReadsInOrder) {
    CountingBundles counting;
    sim.bundles().setFallback(&counting);
    for (int i = 0; i < 300; ++i) {
        const std::string folder = i % 3 == 0 ? "A" : (i % 3 == 1 ? "A/Deeper" : "B");
        const std::string name = "App " + std::to_string(i % 40); // names repeat: the sort keeps order
        if (i % 17 == 0) {
            makeBundle(base + "/" + folder + "/Plain" + std::to_string(i) + ".app", std::nullopt);
        } else if (i % 23 == 0) {
            app(folder + "/Hidden" + std::to_string(i) + ".app",
                {{"CFBundleName", xmlString(name)}, {"LSBackgroundOnly", "<true/>"}});
        } else {
            app(folder + "/App" + std::to_string(i) + ".app", {{"CFBundleName", xmlString(name)}});
        }
    }
    // The same folders twice over, under other spellings: each bundle is listed once, by its first path.
    const std::vector<std::string> folders{base + "/A", base + "/B", base + "/./A", base + "/B/"};
    const auto expected = shownByAFullScan(folders);
    ASSERT_GT(expected.size(), 250u);

    AppIndexer indexer;
    indexer.configure(folders);
    auto& runner = sim.simRunner(RunnerKind::userInitiated);
    for (int round = 0; round < 2; ++round) { // read, then kept from the first round
        SCOPED_TRACE(round);
        const auto posted = runner.postedCount();
        indexer.rescan();
        runner.runAllConcurrently(4);
        sim.runUntilIdle();
        EXPECT_GT(runner.postedCount(), posted + 1); // helpers took part
        EXPECT_EQ(shown(indexer.items()()), expected);
    }
    EXPECT_EQ(counting.reads(base + "/A/App3.app"), 2); // by the full scan, then the first round
}
