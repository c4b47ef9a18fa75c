#include "Platform/Linux/InotifyDirectoryWatcher.hpp"

#include "Platform/Linux/LinuxTestSupport.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>

#include <sys/stat.h>

namespace velto {
namespace {

namespace fs = std::filesystem;
using test::TemporaryFolder;

class InotifyDirectoryWatcherTest : public ::testing::Test {
protected:
    // The application object must exist before the watcher: its socket notifier needs the event loop.
    static void SetUpTestSuite() { test::ensureApplication(); }
    InotifyDirectoryWatcher watcher;
    TemporaryFolder folder;
};

TEST_F(InotifyDirectoryWatcherTest, EachKindOfEntryChangeIsHeard) {
    ASSERT_TRUE(watcher.isAvailable());
    fs::create_directory(folder / "watched");
    fs::create_directory(folder / "elsewhere");
    test::writeFile(folder / "elsewhere/incoming", "x");
    int heard = 0;
    auto watch = watcher.watch(folder / "watched", [&] { ++heard; });
    ASSERT_TRUE(watch);

    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"create", [&] { test::writeFile(folder / "watched/new", "x"); }},
        {"permissions", [&] { ::chmod((folder / "watched/new").c_str(), 0755); }},
        {"rename within", [&] { fs::rename(folder / "watched/new", folder / "watched/renamed"); }},
        {"move in", [&] { fs::rename(folder / "elsewhere/incoming", folder / "watched/incoming"); }},
        {"move out", [&] { fs::rename(folder / "watched/incoming", folder / "elsewhere/outgoing"); }},
        {"subfolder", [&] { fs::create_directory(folder / "watched/sub"); }},
        {"remove", [&] { fs::remove(folder / "watched/renamed"); }},
    };
    for (const auto& [name, change] : changes) {
        heard = 0;
        change();
        EXPECT_TRUE(test::processEventsUntil([&] { return heard > 0; })) << name;
    }
}

TEST_F(InotifyDirectoryWatcherTest, SeveralWatchesOfOneFolderEachHearAndEndAlone) {
    int first = 0;
    int second = 0;
    int marker = 0;
    auto a = watcher.watch(folder.path(), [&] { ++first; });
    auto b = watcher.watch(folder.path(), [&] { ++second; });
    fs::create_directory(folder / "marker");
    auto m = watcher.watch(folder / "marker", [&] { ++marker; });
    ASSERT_TRUE(a && b && m);

    test::writeFile(folder / "one", "x");
    EXPECT_TRUE(test::processEventsUntil([&] { return first > 0 && second > 0; }));

    // Ending one watch leaves the other's kernel watch in place.
    a.reset();
    first = second = 0;
    test::writeFile(folder / "two", "x");
    EXPECT_TRUE(test::processEventsUntil([&] { return second > 0; }));
    EXPECT_EQ(first, 0);

    // With both gone the folder is quiet. Events of one descriptor arrive in order, so once the marker's
    // change is heard, anything the folder would have heard has been delivered too.
    b.reset();
    second = 0;
    test::writeFile(folder / "three", "x");
    test::writeFile(folder / "marker/file", "x");
    EXPECT_TRUE(test::processEventsUntil([&] { return marker > 0; }));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
}

TEST_F(InotifyDirectoryWatcherTest, WhatCannotBeWatchedAnswersNone) {
    test::writeFile(folder / "file", "x");
    EXPECT_FALSE(watcher.watch(folder / "missing", [] {}));
    EXPECT_FALSE(watcher.watch(folder / "file", [] {}));
    EXPECT_FALSE(watcher.watch("", [] {}));
}

TEST_F(InotifyDirectoryWatcherTest, ADeletedFolderIsHeardAndItsWatchEndsQuietly) {
    fs::create_directory(folder / "doomed");
    int heard = 0;
    auto watch = watcher.watch(folder / "doomed", [&] { ++heard; });
    ASSERT_TRUE(watch);
    fs::remove(folder / "doomed");
    EXPECT_TRUE(test::processEventsUntil([&] { return heard > 0; }));
    // A new folder of the same name is watched afresh; the old watch's end must not touch it.
    fs::create_directory(folder / "doomed");
    int fresh = 0;
    auto again = watcher.watch(folder / "doomed", [&] { ++fresh; });
    ASSERT_TRUE(again);
    watch.reset();
    test::writeFile(folder / "doomed/file", "x");
    EXPECT_TRUE(test::processEventsUntil([&] { return fresh > 0; }));
}

TEST_F(InotifyDirectoryWatcherTest, ACallbackMayEndWatches) {
    std::unique_ptr<DirectoryWatch> self;
    std::unique_ptr<DirectoryWatch> other;
    int selfHeard = 0;
    int otherHeard = 0;
    self = watcher.watch(folder.path(), [&] {
        ++selfHeard;
        self.reset();
        other.reset();
    });
    other = watcher.watch(folder.path(), [&] { ++otherHeard; });
    ASSERT_TRUE(self && other);
    test::writeFile(folder / "file", "x");
    EXPECT_TRUE(test::processEventsUntil([&] { return selfHeard > 0; }));
    // The callbacks of one batch run in the order the watches were made: the other was ended first.
    EXPECT_EQ(otherHeard, 0);
}

TEST(InotifyDirectoryWatcherLifetime, AWatchOutlivingItsWatcherDoesNothing) {
    test::ensureApplication();
    TemporaryFolder folder;
    std::unique_ptr<DirectoryWatch> watch;
    {
        InotifyDirectoryWatcher watcher;
        watch = watcher.watch(folder.path(), [] {});
        ASSERT_TRUE(watch);
    }
    watch.reset();
}

#if !defined(NDEBUG) || defined(VELTO_SEQUENCE_CHECKS)
// The watches and the watcher share one table, so either touched from a runner would corrupt it.
TEST(InotifyDirectoryWatcherDeathTest, WatchingOrEndingAWatchOffTheMainThreadAborts) {
    test::ensureApplication();
    TemporaryFolder folder;
    InotifyDirectoryWatcher watcher;
    auto watch = watcher.watch(folder.path(), [] {});
    ASSERT_TRUE(watch);
    EXPECT_DEATH(std::thread([&] { watcher.watch(folder.path(), [] {}); }).join(),
                 "watch called off its owning thread");
    EXPECT_DEATH(std::thread([&] { watch.reset(); }).join(), "~InotifyWatch called off its owning thread");
}
#endif

} // namespace
} // namespace velto
