#include "Support/AppleScript.hpp"
#include "Support/Shell.hpp"
#include "Support/VeltoLog.hpp"

#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

using namespace velto;

namespace {

ProcessResult started(int status, std::string out, std::string err = {}) {
    ProcessResult r;
    r.started = true;
    r.status = status;
    r.standardOutput = std::move(out);
    r.standardError = std::move(err);
    return r;
}

} // namespace

TEST(ShellTest, ResultsFromWhatTheToolDid) {
    struct Case {
        const char* name;
        ProcessResult process;
        Shell::Result expected;
    };
    ProcessResult notStarted;
    ProcessResult timedOut = started(0, "partial");
    timedOut.timedOut = true;
    ProcessResult cut = started(0, "the last bytes");
    cut.outputTruncated = true;
    const Case cases[] = {
        {"word between spaces and line breaks", started(0, "   word\n\n"), {0, "word"}},
        {"two lines keep their break", started(0, "one\ntwo\n"), {0, "one\ntwo"}},
        {"silent failure", started(3, ""), {3, ""}},
        {"standard error never mixes in", started(1, "out\n", "err\n"), {1, "out"}},
        {"invalid UTF-8 becomes U+FFFD",
         started(0, "a\xFF"
                    "b"),
         {0, "a\xEF\xBF\xBD"
             "b"}},
        {"tabs and carriage returns trimmed", started(0, "\t\r\nx\r\n"), {0, "x"}},
        {"not started", notStarted, {-1, ""}},
        {"timed out counts as not started", timedOut, {-1, ""}},
        {"output cut at the cap counts as failed", cut, {-1, ""}},
    };
    for (const auto& c : cases) {
        SimPlatform sim;
        sim.processes().setHandler("/usr/bin/tool", [&](const ProcessRequest&) { return c.process; });
        EXPECT_EQ(Shell::runSynchronously("/usr/bin/tool", {"a"}), c.expected) << c.name;
    }
}

TEST(ShellTest, PassesPathArgumentsAndTimeOutUnchanged) {
    SimPlatform sim;
    sim.processes().setResult("/usr/bin/pmset", 0, "");
    Shell::runSynchronously("/usr/bin/pmset", {"sleepnow"});
    Shell::runSynchronously("/usr/bin/pmset", {"a b", "--x=1"}, Shell::quitTimeout);
    auto requests = sim.processes().requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].arguments, (std::vector<std::string>{"sleepnow"}));
    EXPECT_FALSE(requests[0].timeout);
    EXPECT_FALSE(requests[0].captureStandardError);
    EXPECT_EQ(requests[0].outputLimit, Shell::outputLimit);
    EXPECT_EQ(requests[1].arguments, (std::vector<std::string>{"a b", "--x=1"}));
    EXPECT_EQ(requests[1].timeout, Shell::quitTimeout);
}

TEST(ShellTest, MissingProgramGivesMinusOne) {
    SimPlatform sim;
    EXPECT_EQ(Shell::runSynchronously("/no/such/tool", {}), (Shell::Result{-1, ""}));
}

TEST(ShellTest, RunWorksOnTheShellRunnerAndRepliesOnTheMainThread) {
    SimPlatform sim;
    sim.processes().setResult("/usr/bin/tool", 0, "first\n");
    std::vector<Shell::Result> replies;
    Shell::run("/usr/bin/tool", {}, [&](Shell::Result r) { replies.push_back(r); });
    Shell::run("/usr/bin/tool", {}, [&](Shell::Result r) { replies.push_back(r); });
    // Nothing runs on the caller's thread; both tools wait on the concurrent shell runner.
    EXPECT_TRUE(sim.processes().requests().empty());
    EXPECT_EQ(sim.simRunner(RunnerKind::shell).pendingCount(), 2u);
    EXPECT_FALSE(sim.simRunner(RunnerKind::shell).isSerial());
    sim.simRunner(RunnerKind::shell).runTask(1);
    EXPECT_TRUE(replies.empty()); // the reply waits for the main thread
    sim.executor().runUntilIdle();
    ASSERT_EQ(replies.size(), 1u);
    sim.runUntilIdle();
    EXPECT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0], (Shell::Result{0, "first"}));
}

TEST(AppleScriptTest, ResultsAndFailures) {
    SimPlatform sim;
    sim.appleScript().setResult("return 3", std::string("3"));
    sim.appleScript().setResult("beep", std::string());
    sim.appleScript().setResult("syntax error here", std::nullopt);
    std::vector<std::optional<std::string>> results;
    for (const char* source : {"return 3", "beep", "syntax error here"}) {
        AppleScript::run(source, [&](std::optional<std::string> r) { results.push_back(r); });
    }
    sim.runUntilIdle();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0], std::optional<std::string>("3"));
    EXPECT_EQ(results[1], std::optional<std::string>(""));
    EXPECT_EQ(results[2], std::nullopt);
}

TEST(AppleScriptTest, ScriptsGoToTheSerialRunnerInSubmissionOrder) {
    SimPlatform sim;
    AppleScript::run("first");
    AppleScript::run("second");
    auto& runner = sim.simRunner(RunnerKind::appleScript);
    EXPECT_TRUE(runner.isSerial());
    EXPECT_EQ(runner.pendingCount(), 2u);
    sim.runUntilIdle();
    EXPECT_EQ(sim.appleScript().sources(), (std::vector<std::string>{"first", "second"}));
}

TEST(AppleScriptTest, UnavailableServiceFailsEveryScript) {
    SimPlatform sim;
    sim.appleScript().setAvailable(false);
    std::optional<std::optional<std::string>> result;
    AppleScript::run("return 3", [&](std::optional<std::string> r) { result = r; });
    sim.runUntilIdle();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, std::nullopt);
}

TEST(VeltoLogTest, CategoriesAndLevelsUnderTheBundleIdentifier) {
    SimPlatform sim;
    VeltoLog::panel().log("Toggle: showing");
    VeltoLog::menus().error("Press failed");
    VeltoLog::hotkey().fault("Switched off");
    VeltoLog::windows().log("Captured");
    auto entries = sim.logging().entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].subsystem, "app.velto.Velto");
    EXPECT_EQ(entries[0].category, "panel");
    EXPECT_EQ(entries[0].level, LogLevel::defaultLevel);
    EXPECT_EQ(entries[0].message, "Toggle: showing");
    EXPECT_EQ(entries[1].category, "menus");
    EXPECT_EQ(entries[1].level, LogLevel::error);
    EXPECT_EQ(entries[2].category, "hotkey");
    EXPECT_EQ(entries[2].level, LogLevel::fault);
    EXPECT_EQ(entries[3].category, "windows");
}
