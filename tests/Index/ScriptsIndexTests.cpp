#include "Index/ScriptsIndex.hpp"

#include "Platform/Sim/SimPlatform.hpp"
#include "Support/ScriptFailureLog.hpp"

#include <gtest/gtest.h>

#include <memory>

using namespace velto;

namespace {

std::vector<std::string> idsOf(const std::vector<LaunchItem>& items) {
    std::vector<std::string> ids;
    for (const auto& item : items) {
        ids.push_back(item.id);
    }
    return ids;
}

std::vector<std::string> titlesOf(const std::vector<LaunchItem>& items) {
    std::vector<std::string> titles;
    for (const auto& item : items) {
        titles.push_back(item.title);
    }
    return titles;
}

// Real files with real permission bits in the simulated platform's folder.
class ScriptsIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = ScriptsIndex::directory();
        ScriptFailureLog::shared().setFailures({});
    }
    void TearDown() override { ScriptFailureLog::shared().setFailures({}); }

    std::string write(const std::string& name, const std::string& body, std::uint32_t permissions = 0755) {
        auto& fs = sim.fileSystem();
        EXPECT_TRUE(fs.createDirectories(folder));
        const std::string path = folder + "/" + name;
        EXPECT_TRUE(fs.writeFileAtomically(path, body));
        EXPECT_TRUE(fs.setPermissions(path, permissions));
        return path;
    }

    // Scans and waits for the scan's end.
    void scan() {
        bool done = false;
        index.rescan([&] { done = true; });
        sim.runUntilIdle();
        ASSERT_TRUE(done);
    }

    SimPlatform sim;
    std::string folder;
    ScriptsIndex index;
};

} // namespace

TEST_F(ScriptsIndexTest, TheFolderIsInApplicationSupport) {
    EXPECT_EQ(ScriptsIndex::directory(), sim.fileSystem().applicationSupportDirectory() + "/Velto/Scripts");
}

TEST_F(ScriptsIndexTest, MixedFolderGivesOneItemPerNonEmptyExecutableFile) {
    write("b.sh", "#!/bin/sh\necho b\n");
    write("A.sh", "#!/bin/sh\necho a\n");
    write(".hidden", "#!/bin/sh\necho hidden\n");
    write("notes.txt", "some notes\n", 0644);
    write("empty.sh", "");
    ASSERT_TRUE(sim.fileSystem().createDirectories(folder + "/sub"));
    scan();
    EXPECT_EQ(idsOf(index.items().get()), (std::vector<std::string>{"script:A.sh", "script:b.sh"}));
    EXPECT_EQ(titlesOf(index.items().get()), (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(index.commands().get().size(), 2u);
    EXPECT_EQ(index.commands().get()[0].url, folder + "/A.sh");
    EXPECT_TRUE(index.lastScanSucceeded());
    EXPECT_FALSE(index.isScanning().get());
}

TEST_F(ScriptsIndexTest, ItemFields) {
    const auto path = write("hello.sh", "#!/bin/sh\n# velto.name: Hello\n# velto.keyword: Hi\n"
                                        "# velto.description: Says hello\n# velto.icon: \xF0\x9F\x91\x8B\n");
    write("plain.sh", "#!/bin/sh\n");
    scan();
    ASSERT_EQ(index.items().size(), 2u);
    const auto& hello = index.items().get()[0];
    EXPECT_EQ(hello.id, "script:hello.sh");
    EXPECT_EQ(hello.title, "Hello");
    EXPECT_EQ(hello.subtitle, "Says hello");
    EXPECT_EQ(hello.kind, LaunchItem::Kind::script);
    EXPECT_EQ(hello.icon.type, LaunchItem::Icon::Type::text);
    EXPECT_EQ(hello.icon.value, "\xF0\x9F\x91\x8B");
    EXPECT_EQ(hello.keywords, (std::vector<std::string>{"hi", "script"}));
    EXPECT_EQ(hello.accessory, "Script");
    EXPECT_FALSE(hello.isEphemeral);
    EXPECT_EQ(hello.revealURL, path);

    const auto& plain = index.items().get()[1];
    EXPECT_EQ(plain.title, "Plain");
    EXPECT_FALSE(plain.subtitle);
    EXPECT_EQ(plain.keywords, (std::vector<std::string>{"script"}));
    EXPECT_EQ(plain.icon.value, "terminal.fill");
}

TEST_F(ScriptsIndexTest, SortedByNameIgnoringCaseAndEqualNamesKeepTheListingOrder) {
    write("1.sh", "# velto.name: banana\n");
    write("2.sh", "# velto.name: Apple\n");
    write("3.sh", "# velto.name: Same\n");
    write("4.sh", "# velto.name: same\n");
    write("5.sh", "# velto.name: cherry\n");
    scan();
    auto titles = titlesOf(index.items().get());
    ASSERT_EQ(titles.size(), 5u);
    EXPECT_EQ((std::vector<std::string>(titles.begin(), titles.begin() + 3)),
              (std::vector<std::string>{"Apple", "banana", "cherry"}));
    // "Same" and "same" compare equal: their order is the folder listing's.
    std::vector<std::string> listed;
    const auto entries = sim.fileSystem().listDirectory(folder);
    ASSERT_TRUE(entries);
    for (const auto& entry : *entries) {
        if (entry.name == "3.sh" || entry.name == "4.sh") {
            listed.push_back("script:" + entry.name);
        }
    }
    EXPECT_EQ((std::vector<std::string>{index.items().get()[3].id, index.items().get()[4].id}), listed);
}

TEST_F(ScriptsIndexTest, OnlyTheStartOfEachFileIsRead) {
    // The name line is cut by the limit: the part before the cut is the value.
    std::string header = "#!/bin/sh\n# velto.name: ";
    header += std::string(ScriptsIndex::headerBytes - header.size() - 3, 'n') + "END-OF-NAME\n";
    write("long.sh", header);
    // A multi-byte character cut at the limit becomes U+FFFD.
    std::string cut = "# velto.name: ";
    cut += std::string(ScriptsIndex::headerBytes - cut.size() - 1, 'c') + "\xC3\xA9 more";
    write("cut.sh", cut);
    scan();
    ASSERT_EQ(index.commands().get().size(), 2u);
    const auto& cutCommand = index.commands().get()[0];
    const auto& longCommand = index.commands().get()[1];
    EXPECT_EQ(longCommand.name, std::string(ScriptsIndex::headerBytes - 24 - 3, 'n') + "END");
    EXPECT_EQ(cutCommand.name, std::string(ScriptsIndex::headerBytes - 14 - 1, 'c') + "\xEF\xBF\xBD");
}

TEST_F(ScriptsIndexTest, ALargeScriptCostsOnlyItsHeader) {
    write("big.sh", "#!/bin/sh\n# velto.name: Big\n" + std::string(4 << 20, 'x'));
    write("small.sh", "# velto.name: Small\n");
    const auto before = sim.fileSystem().bytesRead();
    scan();
    ASSERT_EQ(index.commands().get().size(), 2u);
    EXPECT_EQ(index.commands().get()[0].name, "Big");
    EXPECT_LE(sim.fileSystem().bytesRead() - before, ScriptsIndex::headerBytes + 20);
}

TEST_F(ScriptsIndexTest, AMissingFolderIsCreatedAndAnUnlistableOneGivesNothing) {
    ASSERT_FALSE(sim.fileSystem().exists(folder));
    scan();
    EXPECT_TRUE(sim.fileSystem().isDirectory(folder));
    EXPECT_TRUE(index.items().empty());
    EXPECT_TRUE(index.lastScanSucceeded());

    write("a.sh", "#!/bin/sh\n");
    scan();
    EXPECT_EQ(index.items().size(), 1u);
    sim.fileSystem().setUnreadable(folder, true);
    scan();
    EXPECT_TRUE(index.items().empty());
    EXPECT_FALSE(index.lastScanSucceeded());
}

TEST_F(ScriptsIndexTest, AnUnreadableExecutableIsLeftOut) {
    const auto path = write("secret.sh", "#!/bin/sh\n", 0111);
    if (sim.fileSystem().readFile(path)) {
        GTEST_SKIP() << "this user reads files whatever their permission bits say";
    }
    write("open.sh", "#!/bin/sh\n");
    scan();
    EXPECT_EQ(idsOf(index.items().get()), (std::vector<std::string>{"script:open.sh"}));
}

TEST_F(ScriptsIndexTest, ObserversHearOfNewIdsAndCommandsOfAnyChange) {
    write("a.sh", "# velto.name: First\n");
    scan();
    int itemChanges = 0;
    int commandChanges = 0;
    std::vector<bool> scanning;
    auto items = index.items().subscribe([&](const std::vector<LaunchItem>&) { ++itemChanges; });
    auto commands = index.commands().subscribe([&](const std::vector<ScriptCommand>&) { ++commandChanges; });
    auto busy = index.isScanning().subscribe([&](const bool& value) { scanning.push_back(value); });

    scan(); // nothing changed
    EXPECT_EQ(itemChanges, 0);
    EXPECT_EQ(commandChanges, 0);
    EXPECT_EQ(scanning, (std::vector<bool>{true, false}));

    write("a.sh", "# velto.name: Renamed\n"); // the same file with another title
    scan();
    EXPECT_EQ(itemChanges, 0);
    EXPECT_EQ(commandChanges, 1);
    EXPECT_EQ(index.items().get()[0].title, "Renamed"); // replaced all the same

    write("b.sh", "# velto.name: Second\n");
    scan();
    EXPECT_EQ(itemChanges, 1);
    EXPECT_EQ(commandChanges, 2);
    sim.fileSystem().removeFile(folder + "/b.sh");
    scan();
    EXPECT_EQ(itemChanges, 2);
}

TEST_F(ScriptsIndexTest, ScansNeverOverlapAndRunInOrder) {
    write("a.sh", "#!/bin/sh\n");
    std::vector<int> finished;
    index.rescan([&] { finished.push_back(1); });
    index.rescan([&] { finished.push_back(2); });
    auto& runner = sim.simRunner(RunnerKind::userInitiated);
    EXPECT_EQ(runner.pendingCount(), 1u); // the second waits for the first
    EXPECT_TRUE(index.isScanning().get());
    ASSERT_TRUE(runner.runTask());
    sim.executor().runUntilIdle();
    EXPECT_EQ(finished, (std::vector<int>{1}));
    EXPECT_EQ(runner.pendingCount(), 1u);
    // The second scan reads the folder as it is when it starts.
    write("b.sh", "#!/bin/sh\n");
    sim.runUntilIdle();
    EXPECT_EQ(finished, (std::vector<int>{1, 2}));
    EXPECT_EQ(index.items().size(), 2u);
    EXPECT_EQ(sim.simRunner(RunnerKind::scripts).postedCount(), 0u);
}

TEST_F(ScriptsIndexTest, FolderChangesRescanOneSecondAfterTheLastAndTellTheController) {
    write("a.sh", "#!/bin/sh\n");
    int changes = 0;
    index.onIndexChanged = [&] { ++changes; };
    scan();
    EXPECT_EQ(changes, 0); // a rescan asked for never calls back
    ASSERT_TRUE(index.isWatching());
    EXPECT_EQ(sim.directoryWatcher().watchedPaths(), (std::vector<std::string>{folder}));

    write("b.sh", "#!/bin/sh\n");
    EXPECT_EQ(sim.directoryWatcher().fire(folder), 1u);
    sim.advance(seconds(0.6));
    write("c.sh", "#!/bin/sh\n");
    sim.directoryWatcher().fire(folder);
    sim.advance(seconds(0.6));
    sim.directoryWatcher().fire(folder);
    sim.advance(seconds(0.99));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(index.items().size(), 1u);
    sim.advance(seconds(0.02));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(index.items().size(), 3u);
    sim.advance(seconds(5));
    EXPECT_EQ(changes, 1); // one rescan for the burst
    // Later scans keep the one watch.
    scan();
    EXPECT_EQ(sim.directoryWatcher().watchedPaths().size(), 1u);
}

TEST_F(ScriptsIndexTest, AnUnwatchableFolderIsStillScannedAndWatchedOnceItCanBe) {
    ASSERT_TRUE(sim.fileSystem().createDirectories(folder));
    sim.directoryWatcher().setUnwatchable(folder, true);
    write("a.sh", "#!/bin/sh\n");
    scan();
    EXPECT_EQ(index.items().size(), 1u);
    EXPECT_FALSE(index.isWatching());
    sim.directoryWatcher().setUnwatchable(folder, false);
    scan();
    EXPECT_TRUE(index.isWatching());
}

TEST_F(ScriptsIndexTest, AnIndexGoneBeforeItsScanEndsIsLeftAlone) {
    auto doomed = std::make_unique<ScriptsIndex>();
    bool told = false;
    doomed->onIndexChanged = [&] { told = true; };
    doomed->rescan();
    doomed.reset();
    sim.runUntilIdle();
    EXPECT_FALSE(told);
}

TEST_F(ScriptsIndexTest, RunningAnItem) {
    write("ask.sh", "#!/bin/sh\n# velto.keyword: ask\n# velto.argument: required\n");
    write("bare.sh", "#!/bin/sh\n# velto.argument: required\n");
    write("maybe.sh", "#!/bin/sh\n# velto.keyword: maybe\n# velto.argument: optional\n");
    scan();
    std::vector<std::string> prompted;
    index.onNeedsArgument = [&](const ScriptCommand& command) { prompted.push_back(command.fileName()); };
    for (const auto* file : {"ask.sh", "bare.sh", "maybe.sh"}) {
        sim.processes().setResult(folder + "/" + file, 0, "");
    }
    auto itemFor = [&](const std::string& id) {
        for (const auto& item : index.items().get()) {
            if (item.id == id) {
                return item;
            }
        }
        ADD_FAILURE() << id;
        return LaunchItem{};
    };

    // A required argument with a keyword to type it after: the controller prompts, nothing runs.
    itemFor("script:ask.sh").run();
    sim.runUntilIdle();
    EXPECT_EQ(prompted, (std::vector<std::string>{"ask.sh"}));
    EXPECT_TRUE(sim.processes().requests().empty());

    // Without a keyword, or with an optional argument: it runs at once without one.
    itemFor("script:bare.sh").run();
    itemFor("script:maybe.sh").run();
    sim.runUntilIdle();
    auto requests = sim.processes().requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].executable, folder + "/bare.sh");
    EXPECT_TRUE(requests[0].arguments.empty());
    EXPECT_EQ(requests[1].executable, folder + "/maybe.sh");
    EXPECT_TRUE(requests[1].arguments.empty());
    EXPECT_EQ(sim.userNotifications().posted.size(), 2u);
    EXPECT_EQ(prompted.size(), 1u);

    // Items outliving their index: one without a prompt still runs, one needing the prompt does nothing.
    LaunchItem ask;
    LaunchItem bare;
    {
        ScriptsIndex other;
        other.onNeedsArgument = [&](const ScriptCommand&) { prompted.push_back("other"); };
        bool done = false;
        other.rescan([&] { done = true; });
        sim.runUntilIdle();
        ASSERT_TRUE(done);
        ASSERT_EQ(other.items().size(), 3u);
        ask = other.items().get()[0];
        bare = other.items().get()[1];
    }
    ASSERT_EQ(ask.id, "script:ask.sh");
    ASSERT_EQ(bare.id, "script:bare.sh");
    ask.run();
    bare.run();
    sim.runUntilIdle();
    EXPECT_EQ(prompted.size(), 1u);
    EXPECT_EQ(sim.processes().requests().size(), 3u);
}
