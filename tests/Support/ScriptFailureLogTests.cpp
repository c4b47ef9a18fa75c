#include "Support/ScriptFailureLog.hpp"

#include "Base/Uuid.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

using namespace velto;

namespace {

// The log is one per process: every test starts it empty.
class ScriptFailureLogTest : public ::testing::Test {
protected:
    void SetUp() override { log.setFailures({}); }
    void TearDown() override { log.setFailures({}); }

    std::vector<std::string> fileNames() const {
        std::vector<std::string> names;
        for (const auto& failure : log.failures()) {
            names.push_back(failure.fileName);
        }
        return names;
    }

    SimPlatform sim;
    ScriptFailureLog& log = ScriptFailureLog::shared();
};

} // namespace

TEST_F(ScriptFailureLogTest, RecordsNewestFirstWithFreshIdsAndTheTime) {
    log.record("Backup", "backup.sh", 2, "oops");
    sim.advance(seconds(5));
    log.record("Export", "export.sh", -1, "No such file or directory");
    ASSERT_EQ(log.failures().size(), 2u);
    const auto& newest = log.failures()[0];
    EXPECT_EQ(newest.name, "Export");
    EXPECT_EQ(newest.fileName, "export.sh");
    EXPECT_EQ(newest.status, -1);
    EXPECT_EQ(newest.detail, "No such file or directory");
    EXPECT_EQ(newest.date, sim.clock().now());
    EXPECT_EQ(log.failures()[1].date, sim.clock().now() - std::chrono::seconds(5));
    EXPECT_TRUE(Uuid::isValid(newest.id));
    EXPECT_NE(newest.id, log.failures()[1].id);
}

TEST_F(ScriptFailureLogTest, OneEntryPerScriptFileTheNewerInFront) {
    log.record("A", "a.sh", 1, "first");
    log.record("B", "b.sh", 1, "b");
    log.record("A again", "a.sh", 3, "second");
    EXPECT_EQ(fileNames(), (std::vector<std::string>{"a.sh", "b.sh"}));
    EXPECT_EQ(log.failures()[0].detail, "second");
    EXPECT_EQ(log.failures()[0].status, 3);
    // File names compare exactly: another case is another script.
    log.record("Upper", "A.sh", 1, "x");
    EXPECT_EQ(fileNames(), (std::vector<std::string>{"A.sh", "a.sh", "b.sh"}));
}

TEST_F(ScriptFailureLogTest, KeepsTheFiveNewest) {
    for (const char* file : {"1.sh", "2.sh", "3.sh", "4.sh", "5.sh", "6.sh"}) {
        log.record(file, file, 1, "failed");
    }
    EXPECT_EQ(fileNames(), (std::vector<std::string>{"6.sh", "5.sh", "4.sh", "3.sh", "2.sh"}));
}

TEST_F(ScriptFailureLogTest, DismissRemovesByIdAndKeepsTheOrder) {
    for (const char* file : {"a.sh", "b.sh", "c.sh"}) {
        log.record(file, file, 1, "failed");
    }
    auto middle = log.failures()[1];
    log.dismiss(middle);
    EXPECT_EQ(fileNames(), (std::vector<std::string>{"c.sh", "a.sh"}));
    // Gone already: ignored. An entry with the same file name but another id is not this one.
    log.dismiss(middle);
    auto stale = log.failures()[0];
    log.record("C", "c.sh", 2, "again");
    log.dismiss(stale);
    EXPECT_EQ(fileNames(), (std::vector<std::string>{"c.sh", "a.sh"}));
}

TEST_F(ScriptFailureLogTest, ObserversHearOfRecordsDismissalsAndReplacement) {
    int told = 0;
    auto subscription = log.subscribe([&](const std::vector<ScriptFailureLog::Failure>&) { ++told; });
    log.record("A", "a.sh", 1, "x");
    log.record("A", "a.sh", 1, "x"); // the same texts again is still a new failure
    EXPECT_EQ(told, 2);
    log.dismiss(log.failures()[0]);
    EXPECT_EQ(told, 3);
    log.setFailures({}); // already empty: no change
    EXPECT_EQ(told, 3);
    log.record("B", "b.sh", 1, "y");
    log.setFailures({});
    EXPECT_EQ(told, 5);
    EXPECT_TRUE(log.failures().empty());
}
