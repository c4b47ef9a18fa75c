// The machinery the scanned sources share: path text, the home-abbreviated display path, the item list that
// notifies only on changed ids, the debounce and the scan serializer.

#include "Index/Debouncer.hpp"
#include "Index/IndexedItems.hpp"
#include "Index/PathDisplay.hpp"
#include "Index/PathText.hpp"
#include "Index/ScanSerializer.hpp"

#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

using namespace velto;

namespace {

LaunchItem itemWith(std::string id, std::string title = "t") {
    LaunchItem item;
    item.id = std::move(id);
    item.title = std::move(title);
    return item;
}

} // namespace

TEST(PathTextTest, Standardized) {
    const std::pair<const char*, const char*> cases[] = {
        {"/Applications/Foo.app", "/Applications/Foo.app"},
        {"/Applications/./Foo.app", "/Applications/Foo.app"},
        {"/Applications/Utilities/../Foo.app", "/Applications/Foo.app"},
        {"/Applications//Foo.app/", "/Applications/Foo.app"},
        {"/../..", "/"},
        {"/", "/"},
        {"a/../../b", "../b"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(PathText::standardized(in), out) << in;
    }
}

TEST(PathTextTest, ComponentsAndExtensions) {
    struct Case {
        const char* path;
        const char* last;
        const char* extension;
        const char* withoutExtension;
        const char* parent;
    };
    const Case cases[] = {
        {"/Applications/Foo.app", "Foo.app", "app", "Foo", "/Applications"},
        {"/Applications/Foo.app/", "Foo.app", "app", "Foo", "/Applications"},
        {"/x/Tools 2.0", "Tools 2.0", "0", "Tools 2", "/x"},
        {"/x/X.APP", "X.APP", "APP", "X", "/x"},
        {"/x/.hidden", ".hidden", "", ".hidden", "/x"},
        {"/x/Plain", "Plain", "", "Plain", "/x"},
        {"/Foo.app", "Foo.app", "app", "Foo", "/"},
        {"/x/a.b.app", "a.b.app", "app", "a.b", "/x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathText::lastComponent(c.path), c.last) << c.path;
        EXPECT_EQ(PathText::extension(c.path), c.extension) << c.path;
        EXPECT_EQ(PathText::lastComponentWithoutExtension(c.path), c.withoutExtension) << c.path;
        EXPECT_EQ(PathText::deletingLastComponent(c.path), c.parent) << c.path;
    }
    EXPECT_EQ(PathText::appending("/a/", "/b"), "/a/b");
    EXPECT_EQ(PathText::appending("/a", "b"), "/a/b");
}

TEST(PathDisplayTest, AbbreviatesOnlyTheHomeFolderAndWhatIsBelowIt) {
    struct Case {
        const char* home;
        const char* bundle;
        const char* shown;
    };
    const Case cases[] = {
        {"/Users/someone", "/Users/someone/Applications/Foo.app", "~/Applications"},
        {"/Users/someone", "/Users/someone/Foo.app", "~"},
        {"/Users/someone", "/Applications/Foo.app", "/Applications"},
        {"/Users/someone", "/Users/someone/A/B/Foo.app", "~/A/B"},
        // A sibling folder whose name starts with the home folder's is not below it.
        {"/home/al", "/home/alice/Apps/Foo.app", "/home/alice/Apps"},
        {"/home/al", "/home/al2/Foo.app", "/home/al2"},
        {"/home/al/", "/home/al/Apps/Foo.app", "~/Apps"},
        {"/home/al/", "/home/al/Foo.app", "~"},
        {"", "/Applications/Foo.app", "/Applications"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathDisplay::displayPath(c.bundle, c.home), c.shown) << c.home << " " << c.bundle;
    }
}

TEST(PathDisplayTest, UsesThePlatformsHomeFolder) {
    SimPlatform sim;
    auto home = sim.fileSystem().homeDirectory();
    EXPECT_EQ(PathDisplay::displayPath(home + "/Applications/Foo.app"), "~/Applications");
    EXPECT_EQ(PathDisplay::displayPath(home + "x/Foo.app"), home + "x");
}

TEST(IndexedItemsTest, StoresEveryListButTellsOnlyOfChangedIds) {
    IndexedItems items;
    std::vector<std::vector<std::string>> heard;
    auto subscription = items.subscribe([&](const std::vector<LaunchItem>& list) {
        std::vector<std::string> ids;
        for (const auto& item : list) {
            ids.push_back(item.id);
        }
        heard.push_back(ids);
    });

    EXPECT_FALSE(items.set({})); // empty to empty
    EXPECT_TRUE(items.set({itemWith("a"), itemWith("b")}));
    // Same ids, new titles: stored silently.
    EXPECT_FALSE(items.set({itemWith("a", "A2"), itemWith("b", "B2")}));
    EXPECT_EQ(items().at(0).title, "A2");
    // Same ids in another order, and a longer list: both changes.
    EXPECT_TRUE(items.set({itemWith("b"), itemWith("a")}));
    EXPECT_TRUE(items.set({itemWith("b"), itemWith("a"), itemWith("c")}));
    EXPECT_TRUE(items.set({}));

    const std::vector<std::vector<std::string>> expected{{"a", "b"}, {"b", "a"}, {"b", "a", "c"}, {}};
    EXPECT_EQ(heard, expected);
}

TEST(DebouncerTest, ABurstRunsTheLastActionOnceAfterTheQuietDelay) {
    SimPlatform sim;
    Debouncer debouncer(seconds(1.5));
    std::vector<int> ran;
    for (int i = 0; i < 5; ++i) {
        debouncer.schedule([&ran, i] { ran.push_back(i); });
        sim.advance(seconds(0.2));
    }
    EXPECT_TRUE(debouncer.isPending());
    sim.advance(seconds(1.2)); // 1.4 s after the last schedule
    EXPECT_TRUE(ran.empty());
    sim.advance(seconds(0.1));
    EXPECT_EQ(ran, std::vector<int>{4});
    EXPECT_FALSE(debouncer.isPending());
    sim.advance(seconds(10));
    EXPECT_EQ(ran.size(), 1u);
}

TEST(DebouncerTest, CancelledOrDestroyedNeverRuns) {
    SimPlatform sim;
    int ran = 0;
    Debouncer cancelled(seconds(1));
    cancelled.schedule([&] { ++ran; });
    cancelled.cancel();
    {
        Debouncer gone(seconds(1));
        gone.schedule([&] { ++ran; });
    }
    sim.advance(seconds(5));
    EXPECT_EQ(ran, 0);
}

namespace {

// A scan that ends only when the test says so.
struct ManualScans {
    std::vector<ScanSerializer::Done> running;
    int started = 0;
    ScanSerializer::Scan scan() {
        return [this](ScanSerializer::Done done) {
            ++started;
            running.push_back(std::move(done));
        };
    }
};

} // namespace

TEST(ScanSerializerTest, ScansNeverOverlapAndRunInTheOrderAskedFor) {
    SimPlatform sim;
    ManualScans scans;
    ScanSerializer serializer(scans.scan());
    std::vector<int> completed;
    serializer.enqueue([&] { completed.push_back(1); });
    serializer.enqueue([&] { completed.push_back(2); });
    serializer.enqueue([&] { completed.push_back(3); });
    EXPECT_EQ(scans.started, 1);
    EXPECT_TRUE(serializer.isRunning());
    EXPECT_EQ(serializer.waitingCount(), 2u);

    scans.running.at(0)();
    EXPECT_EQ(completed, std::vector<int>{1});
    EXPECT_EQ(scans.started, 2);
    // A second call of the same done, late, changes nothing.
    scans.running.at(0)();
    EXPECT_EQ(scans.started, 2);
    EXPECT_EQ(completed, std::vector<int>{1});

    scans.running.at(1)();
    scans.running.at(2)();
    EXPECT_EQ(completed, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(serializer.isRunning());

    serializer.enqueue();
    EXPECT_EQ(scans.started, 4);
}

TEST(ScanSerializerTest, ACompletionMayAskForTheNextScan) {
    SimPlatform sim;
    ManualScans scans;
    ScanSerializer serializer(scans.scan());
    int completions = 0;
    serializer.enqueue([&] {
        ++completions;
        serializer.enqueue([&] { ++completions; });
    });
    scans.running.at(0)();
    EXPECT_EQ(scans.started, 2);
    scans.running.at(1)();
    EXPECT_EQ(completions, 2);
}

TEST(ScanSerializerTest, DestroyedWithScansPendingPostsTheirCompletionsAndIgnoresLateDones) {
    SimPlatform sim;
    ManualScans scans;
    int completions = 0;
    {
        ScanSerializer serializer(scans.scan());
        serializer.enqueue([&] { ++completions; });
        serializer.enqueue([&] { ++completions; });
    }
    EXPECT_EQ(completions, 0); // not from inside the destructor
    sim.runUntilIdle();
    EXPECT_EQ(completions, 2);
    scans.running.at(0)(); // the scan that was running ends after its serializer is gone
    EXPECT_EQ(scans.started, 1);
}
