#include "Support/ScriptRunner.hpp"

#include "Base/Uuid.hpp"
#include "Platform/Linux/LinuxProcesses.hpp"
#include "Platform/Sim/SimPlatform.hpp"
#include "Support/ScriptFailureLog.hpp"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

using namespace velto;

namespace velto::ScriptRunner {
void PrintTo(const Report& report, std::ostream* os) {
    *os << '"' << report.title << "\" / \"" << report.body << '"';
}
void PrintTo(const Outcome& outcome, std::ostream* os) {
    *os << outcome.status << " / \"" << outcome.output << "\" / \"" << outcome.errorOutput << '"';
}
} // namespace velto::ScriptRunner

namespace {

const std::string ellipsis = "\xE2\x80\xA6";

std::string repeated(const std::string& piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

ScriptRunner::Outcome outcome(int status, std::string output, std::string errorOutput = {}) {
    return {status, std::move(output), std::move(errorOutput)};
}

ScriptCommand commandAt(const std::string& path, const std::string& header = {}) {
    return ScriptCommand::parse(header, path);
}

// Scripts are real files with real permission bits in the simulated platform's folder, run as real
// children; the scripts runner's tasks run on the test thread when the test lets them.
class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim.processes().setFallback(&linuxProcesses);
        log().setFailures({});
        folder = sim.fileSystem().applicationSupportDirectory() + "/Velto/Scripts";
        ASSERT_TRUE(sim.fileSystem().createDirectories(folder));
    }
    void TearDown() override { log().setFailures({}); }

    static ScriptFailureLog& log() { return ScriptFailureLog::shared(); }

    std::string writeScript(const std::string& name, const std::string& body,
                            std::uint32_t permissions = 0755) {
        const std::string path = folder + "/" + name;
        EXPECT_TRUE(sim.fileSystem().writeFileAtomically(path, body));
        EXPECT_TRUE(sim.fileSystem().setPermissions(path, permissions));
        return path;
    }

    ScriptCommand script(const std::string& name, const std::string& body) {
        return commandAt(writeScript(name, body), body);
    }

    // Runs the script to its report; answers whether the run completed.
    bool runToEnd(const ScriptCommand& command, std::optional<std::string> argument = std::nullopt) {
        bool completed = false;
        ScriptRunner::run(command, std::move(argument), [&] { completed = true; });
        sim.runUntilIdle();
        return completed;
    }

    SimPlatform sim;
    LinuxProcesses linuxProcesses;
    std::string folder;
};

} // namespace

TEST(ScriptRunnerExcerptTest, LastFourLinesAndThreeHundredCharacters) {
    const std::string family =
        "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"; // 👨‍👩‍👧
    const std::string flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";                    // 🇩🇪
    const std::string combined = "e\xCC\x81"; // e and a combining acute: one character
    const std::string longLine = repeated("x", 100);
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"one line", "hello", "hello"},
        {"six lines keep the last four", "1\n2\n3\n4\n5\n6", "3\n4\n5\n6"},
        {"empty lines dropped, breaks become line feeds",
         "a\r\n\r\nb\rc\n\n\nd\xE2\x80\xA8"
         "e",
         "b\nc\nd\ne"},
        {"lines of spaces are lines", "a\n  \nb", "a\n  \nb"},
        {"300 characters stay", repeated("y", 300), repeated("y", 300)},
        {"301 characters are cut", "z" + repeated("y", 300), ellipsis + repeated("y", 300)},
        {"the four lines joined count", longLine + "\n" + longLine + "\n" + longLine + "\nabc",
         ellipsis + repeated("x", 94) + "\n" + longLine + "\n" + longLine + "\nabc"},
        {"emoji sequences are one character each", repeated(family, 300), repeated(family, 300)},
        {"flags are one character each", "f" + repeated(flag, 300), ellipsis + repeated(flag, 300)},
        {"combined characters are not split", repeated(combined, 301), ellipsis + repeated(combined, 300)},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScriptRunner::excerpt(c.text), c.expected) << c.name;
    }
}

TEST(ScriptRunnerReportTest, TitlesAndBodies) {
    const auto command = commandAt("/s/backup.sh", "# velto.name: Backup");
    struct Case {
        const char* name;
        ScriptRunner::Outcome outcome;
        ScriptRunner::Report expected;
    };
    const Case cases[] = {
        {"output", outcome(0, "hello"), {"Backup", "hello"}},
        {"silence", outcome(0, ""), {"Backup", "Done."}},
        {"success ignores standard error", outcome(0, "", "warning"), {"Backup", "Done."}},
        {"standard error first", outcome(2, "partial", "oops"), {"Backup failed", "oops"}},
        {"then standard output", outcome(2, "partial"), {"Backup failed", "partial"}},
        {"then the status", outcome(2, ""), {"Backup failed", "Exited with status 2."}},
        {"not started, with a reason",
         outcome(-1, "", "No such file or directory"),
         {"Backup failed", "No such file or directory"}},
        {"not started, without one", outcome(-1, ""), {"Backup failed", "Exited with status -1."}},
        {"long error output is an excerpt", outcome(1, "", "1\n2\n3\n4\n5"), {"Backup failed", "2\n3\n4\n5"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScriptRunner::report(command, c.outcome), c.expected) << c.name;
        if (c.outcome.status != 0) {
            EXPECT_EQ(ScriptRunner::failureDetail(c.outcome), c.expected.body) << c.name;
        }
    }
}

TEST(ScriptRunnerReportTest, ConfirmationTexts) {
    const auto command = commandAt("/s/wipe-cache.sh", "# velto.name: Wipe");
    EXPECT_EQ(ScriptRunner::confirmationTitle(command), "Run Wipe?");
    EXPECT_EQ(ScriptRunner::confirmationMessage(command, std::nullopt), "This runs wipe-cache.sh.");
    EXPECT_EQ(ScriptRunner::confirmationMessage(command, "x y"),
              "This runs wipe-cache.sh with \xE2\x80\x9Cx y\xE2\x80\x9D.");
}

// Keeping only the tail of each stream must give the report that reading everything gives. The tails are
// cut as the launcher cuts them, at every byte position within a few characters, so that the cut falls
// inside characters of one to four bytes and inside emoji sequences.
TEST(ScriptRunnerReportTest, TheBoundedTailGivesTheSameReportAsTheWholeStream) {
    const std::size_t limit = ScriptRunner::outputTailLimit;
    const std::string mixed =
        "a\xC3\xA9\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"
        "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"
        "e\xCC\x81 ";
    std::string numbered;
    for (int i = 0; i < 12000; ++i) {
        numbered += "line " + std::to_string(i) + " \xC3\xA9\n";
    }
    struct Case {
        const char* name;
        std::string output;
        std::string errorOutput;
    };
    const std::vector<Case> cases = {
        {"many lines", numbered, ""},
        {"one endless line", repeated(mixed, 6000), ""},
        {"a long line before three short ones", repeated(mixed, 6000) + "\nx\ny\nz\n", ""},
        {"blank lines and spaces at the end", numbered + repeated("  \r\n\n\t", 2000), ""},
        {"CR LF lines", repeated("row \xC3\xA9\r\n", 20000), ""},
        {"long error output, short output", "partial\n", repeated(mixed + "\n", 6000)},
        {"long output, blank error output", numbered, repeated(" \n", 3000)},
    };
    const auto command = commandAt("/s/tool.sh");
    for (const auto& c : cases) {
        // Up to 23 bytes: past the longest sequence in the mix (the family emoji, 18 bytes).
        for (std::size_t shift : {0, 1, 2, 3, 5, 8, 11, 14, 17, 20, 23}) {
            const std::string output = repeated("p", shift) + c.output;
            const std::string errorOutput =
                c.errorOutput.size() > limit ? repeated("q", shift) + c.errorOutput : c.errorOutput;
            ASSERT_GT(output.size() + errorOutput.size(), limit) << c.name;
            for (int status : {0, 1}) {
                ProcessResult whole;
                whole.started = true;
                whole.status = status;
                whole.standardOutput = output;
                whole.standardError = errorOutput;
                ProcessResult tail = whole;
                auto cut = [&](const std::string& s) {
                    return s.size() > limit ? s.substr(s.size() - limit) : s;
                };
                tail.standardOutput = cut(output);
                tail.standardError = cut(errorOutput);
                tail.outputTruncated = true;
                EXPECT_EQ(ScriptRunner::report(command, ScriptRunner::outcome(tail)),
                          ScriptRunner::report(command, ScriptRunner::outcome(whole)))
                    << c.name << ", shifted by " << shift << ", status " << status;
            }
        }
    }
}

TEST_F(ScriptRunnerTest, OutcomesOfRealScripts) {
    struct Case {
        const char* name;
        std::string body;
        std::string title;
        std::string notificationBody;
        std::optional<int> recordedStatus;
    };
    const Case cases[] = {
        {"output", "#!/bin/sh\n# velto.name: Hi\necho hello\n", "Hi", "hello", std::nullopt},
        {"output trimmed", "#!/bin/sh\n# velto.name: Hi\nprintf '  word\\n\\n'\n", "Hi", "word",
         std::nullopt},
        {"silence", "#!/bin/sh\n# velto.name: Hi\nexit 0\n", "Hi", "Done.", std::nullopt},
        {"six lines", "#!/bin/sh\n# velto.name: Hi\nfor i in 1 2 3 4 5 6; do echo $i; done\n", "Hi",
         "3\n4\n5\n6", std::nullopt},
        {"failure with standard error", "#!/bin/sh\n# velto.name: Hi\necho partial\necho oops >&2\nexit 2\n",
         "Hi failed", "oops", 2},
        {"failure with output only", "#!/bin/sh\n# velto.name: Hi\necho partial\nexit 1\n", "Hi failed",
         "partial", 1},
        {"failure in silence", "#!/bin/sh\n# velto.name: Hi\nexit 2\n", "Hi failed", "Exited with status 2.",
         2},
        {"killed by a signal", "#!/bin/sh\n# velto.name: Hi\nkill -9 $$\n", "Hi failed",
         "Exited with status 137.", 137},
        {"invalid UTF-8", "#!/bin/sh\n# velto.name: Hi\nprintf 'a\\377b'\n", "Hi",
         "a\xEF\xBF\xBD"
         "b",
         std::nullopt},
    };
    for (const auto& c : cases) {
        log().setFailures({});
        sim.userNotifications().posted.clear();
        ASSERT_TRUE(runToEnd(script("case.sh", c.body))) << c.name;
        ASSERT_EQ(sim.userNotifications().posted.size(), 1u) << c.name;
        const auto& posted = sim.userNotifications().posted[0];
        EXPECT_EQ(posted.title, c.title) << c.name;
        EXPECT_EQ(posted.body, c.notificationBody) << c.name;
        if (c.recordedStatus) {
            ASSERT_EQ(log().failures().size(), 1u) << c.name;
            EXPECT_EQ(log().failures()[0].status, *c.recordedStatus) << c.name;
            EXPECT_EQ(log().failures()[0].detail, c.notificationBody) << c.name;
            EXPECT_EQ(log().failures()[0].name, "Hi") << c.name;
            EXPECT_EQ(log().failures()[0].fileName, "case.sh") << c.name;
        } else {
            EXPECT_TRUE(log().failures().empty()) << c.name;
        }
    }
}

TEST_F(ScriptRunnerTest, ScriptsThatCannotStartAreFailuresWithTheLaunchError) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> spoil;
    };
    const std::string body = "#!/bin/sh\n# velto.name: Gone\necho never\n";
    const Case cases[] = {
        {"deleted after the scan", [&](const std::string& path) { sim.fileSystem().removeFile(path); }},
        {"no longer executable",
         [&](const std::string& path) { sim.fileSystem().setPermissions(path, 0644); }},
        // Run directly, never through a shell: a file without an interpreter line has no format to run by.
        {"no interpreter line",
         [&](const std::string& path) {
             sim.fileSystem().writeFileAtomically(path, "# velto.name: Gone\necho x\n");
             sim.fileSystem().setPermissions(path, 0755);
         }},
    };
    for (const auto& c : cases) {
        log().setFailures({});
        sim.userNotifications().posted.clear();
        auto command = script("gone.sh", body);
        c.spoil(command.url);
        ASSERT_TRUE(runToEnd(command)) << c.name;
        ASSERT_EQ(sim.userNotifications().posted.size(), 1u) << c.name;
        const auto& posted = sim.userNotifications().posted[0];
        EXPECT_EQ(posted.title, "Gone failed") << c.name;
        const auto launch = linuxProcesses.run(ScriptRunner::request(command, std::nullopt));
        ASSERT_FALSE(launch.started) << c.name;
        ASSERT_FALSE(launch.launchError.empty()) << c.name;
        EXPECT_EQ(posted.body, launch.launchError) << c.name;
        ASSERT_EQ(log().failures().size(), 1u) << c.name;
        EXPECT_EQ(log().failures()[0].status, -1) << c.name;
        EXPECT_EQ(log().failures()[0].detail, launch.launchError) << c.name;
    }
}

TEST_F(ScriptRunnerTest, TheArgumentIsTheOnlyArgumentAndNoShellSeesIt) {
    const std::string marker = sim.fileSystem().temporaryDirectory() + "/touched";
    auto command = script("args.sh", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\"\n");
    ASSERT_TRUE(runToEnd(command, "x y $(touch " + marker + ") ; *"));
    ASSERT_EQ(sim.userNotifications().posted.size(), 1u);
    EXPECT_EQ(sim.userNotifications().posted[0].body, "1|x y $(touch " + marker + ") ; *|");
    EXPECT_FALSE(sim.fileSystem().exists(marker));

    ASSERT_TRUE(runToEnd(command));
    EXPECT_EQ(sim.userNotifications().posted[1].body, "0|");
}

TEST_F(ScriptRunnerTest, RunsInTheHomeFolderWithNothingOnStandardInput) {
    auto command =
        script("where.sh", "#!/bin/sh\npwd -P\nif read line; then echo \"read $line\"; else echo eof; fi\n");
    ASSERT_TRUE(runToEnd(command));
    ASSERT_EQ(sim.userNotifications().posted.size(), 1u);
    auto home = sim.fileSystem().resolveSymbolicLinks(sim.fileSystem().homeDirectory());
    ASSERT_TRUE(home);
    EXPECT_EQ(sim.userNotifications().posted[0].body, *home + "\neof");

    auto requests = sim.processes().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].executable, command.url);
    EXPECT_EQ(requests[0].workingDirectory, sim.fileSystem().homeDirectory());
    EXPECT_TRUE(requests[0].stdinFromNullDevice);
    EXPECT_TRUE(requests[0].captureStandardError);
    EXPECT_EQ(requests[0].outputLimit, ScriptRunner::outputTailLimit);
    EXPECT_FALSE(requests[0].timeout); // never cut off: a script runs as long as it takes
}

TEST_F(ScriptRunnerTest, EndlessOutputKeepsOnlyTheTailWithTheSameReport) {
    // Four megabytes with multi-byte characters, then two last lines.
    auto command = script("loud.sh", "#!/bin/sh\n"
                                     "yes 'output \xC3\xA9\xF0\x9F\x91\x8B line' | head -c 4000000\n"
                                     "echo; echo 'second to last'; echo last\n");
    auto request = ScriptRunner::request(command, std::nullopt);
    auto bounded = linuxProcesses.run(request);
    ASSERT_TRUE(bounded.started);
    EXPECT_TRUE(bounded.outputTruncated);
    EXPECT_EQ(bounded.standardOutput.size(), ScriptRunner::outputTailLimit);

    request.outputLimit.reset();
    auto whole = linuxProcesses.run(request);
    ASSERT_TRUE(whole.started);
    ASSERT_GT(whole.standardOutput.size(), 4'000'000u);
    EXPECT_EQ(ScriptRunner::report(command, ScriptRunner::outcome(bounded)),
              ScriptRunner::report(command, ScriptRunner::outcome(whole)));

    ASSERT_TRUE(runToEnd(command));
    ASSERT_EQ(sim.userNotifications().posted.size(), 1u);
    // 4,000,000 bytes are 210,526 lines of 19 bytes and the 6 bytes "output".
    EXPECT_EQ(sim.userNotifications().posted[0].body,
              "output \xC3\xA9\xF0\x9F\x91\x8B line\noutput\nsecond to last\nlast");
}

TEST_F(ScriptRunnerTest, ABackgroundChildHoldingTheOutputIsWaitedFor) {
    // The child writes only after the script itself has exited; the run is reported when the child closes
    // the stream, with what it wrote.
    auto command =
        script("spawner.sh", "#!/bin/sh\n"
                             "( i=0; while kill -0 $$ 2>/dev/null && [ $i -lt 3000 ]; do i=$((i+1)); "
                             "sleep 0.01; done; echo late ) &\n"
                             "echo early\n");
    ASSERT_TRUE(runToEnd(command));
    ASSERT_EQ(sim.userNotifications().posted.size(), 1u);
    EXPECT_EQ(sim.userNotifications().posted[0].body, "early\nlate");
}

TEST_F(ScriptRunnerTest, RunsOnlyOnTheScriptsRunnerAndAHungScriptHoldsOnlyItsOwnRun) {
    sim.processes().setHandler("/s/hung.sh", [](const ProcessRequest&) {
        ADD_FAILURE() << "the hung script's task was run";
        return ProcessResult{};
    });
    sim.processes().setResult("/s/quick.sh", 0, "quick\n");
    bool hungReported = false;
    bool quickReported = false;
    ScriptRunner::run(commandAt("/s/hung.sh"), std::nullopt, [&] { hungReported = true; });
    ScriptRunner::run(commandAt("/s/quick.sh"), std::nullopt, [&] { quickReported = true; });

    auto& scripts = sim.simRunner(RunnerKind::scripts);
    EXPECT_EQ(scripts.pendingCount(), 2u);
    EXPECT_FALSE(scripts.isSerial());
    for (auto other : {RunnerKind::userInitiated, RunnerKind::shell, RunnerKind::appleScript}) {
        EXPECT_EQ(sim.simRunner(other).postedCount(), 0u);
    }
    // The first script never ends; the second runs and reports all the same.
    ASSERT_TRUE(scripts.runTask(1));
    sim.executor().runUntilIdle();
    EXPECT_TRUE(quickReported);
    EXPECT_FALSE(hungReported);
    ASSERT_EQ(sim.userNotifications().posted.size(), 1u);
    EXPECT_EQ(sim.userNotifications().posted[0].body, "quick");
    EXPECT_EQ(scripts.pendingCount(), 1u);
}

// Two real scripts that can only finish when they run at the same time: each waits (a bounded while) for
// the other's mark. They run on two threads of their own calling the real launcher, as two threads of the
// scripts runner would.
TEST_F(ScriptRunnerTest, TwoScriptsAtOnceEachGetTheirOwnResult) {
    const std::string marks = sim.fileSystem().temporaryDirectory();
    auto waiter = [&](const std::string& mine, const std::string& theirs) {
        return "#!/bin/sh\ntouch \"$1/" + mine + "\"\ni=0\nwhile [ ! -e \"$1/" + theirs +
               "\" ] && [ $i -lt 2000 ]; do i=$((i+1)); sleep 0.01; done\n[ -e \"$1/" + theirs +
               "\" ] && echo \"" + mine + " saw " + theirs + "\"\necho \"" + mine + " error\" >&2\nexit " +
               (mine == "a" ? "0" : "3") + "\n";
    };
    auto a = script("a.sh", waiter("a", "b"));
    auto b = script("b.sh", waiter("b", "a"));
    auto first = std::async(std::launch::async, [&] { return ScriptRunner::execute(a, marks); });
    auto second = std::async(std::launch::async, [&] { return ScriptRunner::execute(b, marks); });
    EXPECT_EQ(first.get(), outcome(0, "a saw b", "a error"));
    EXPECT_EQ(second.get(), outcome(3, "b saw a", "b error"));
}

// The same through run, on the simulated scripts runner, whose tasks the test runs one at a time: the
// later script finishes first and each run reports its own script.
TEST_F(ScriptRunnerTest, RunsFinishingOutOfOrderEachReportTheirOwnScript) {
    auto a = script("first.sh", "#!/bin/sh\n# velto.name: First\necho one\n");
    auto b = script("second.sh", "#!/bin/sh\n# velto.name: Second\necho two >&2\nexit 4\n");
    ScriptRunner::run(a, std::nullopt);
    ScriptRunner::run(b, std::nullopt);
    auto& scripts = sim.simRunner(RunnerKind::scripts);
    ASSERT_TRUE(scripts.runTask(1));
    sim.executor().runUntilIdle();
    ASSERT_TRUE(scripts.runTask(0));
    sim.executor().runUntilIdle();
    ASSERT_EQ(sim.userNotifications().posted.size(), 2u);
    EXPECT_EQ(sim.userNotifications().posted[0].title, "Second failed");
    EXPECT_EQ(sim.userNotifications().posted[0].body, "two");
    EXPECT_EQ(sim.userNotifications().posted[1].title, "First");
    EXPECT_EQ(sim.userNotifications().posted[1].body, "one");
    ASSERT_EQ(log().failures().size(), 1u);
    EXPECT_EQ(log().failures()[0].fileName, "second.sh");
}

TEST_F(ScriptRunnerTest, ConfirmationBeforeTheRun) {
    auto command = script("wipe.sh", "#!/bin/sh\n# velto.name: Wipe\n# velto.confirm: yes\necho wiped\n");
    ASSERT_TRUE(command.confirm);
    bool completed = false;
    ScriptRunner::run(command, "x y", [&] { completed = true; });
    sim.runUntilIdle();
    ASSERT_EQ(sim.alerts().shown.size(), 1u);
    const auto& alert = sim.alerts().shown[0];
    EXPECT_EQ(alert.title, "Run Wipe?");
    EXPECT_EQ(alert.message, "This runs wipe.sh with \xE2\x80\x9Cx y\xE2\x80\x9D.");
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Run", "Cancel"}));
    EXPECT_EQ(alert.style, AlertStyle::warning);
    EXPECT_TRUE(sim.processes().requests().empty()); // nothing runs before the answer
    EXPECT_FALSE(completed);

    ASSERT_TRUE(sim.alerts().answer(0));
    sim.runUntilIdle();
    EXPECT_TRUE(completed);
    ASSERT_EQ(sim.userNotifications().posted.size(), 1u);
    EXPECT_EQ(sim.userNotifications().posted[0].body, "wiped");

    // Declined (Cancel, or the alert dismissed otherwise): nothing runs, is recorded or posted.
    for (int answer : {1, -1}) {
        completed = false;
        ScriptRunner::run(command, std::nullopt, [&] { completed = true; });
        sim.runUntilIdle();
        ASSERT_TRUE(sim.alerts().answer(answer));
        sim.runUntilIdle();
        EXPECT_TRUE(completed);
    }
    EXPECT_EQ(sim.alerts().shown.back().message, "This runs wipe.sh.");
    EXPECT_EQ(sim.processes().requests().size(), 1u);
    EXPECT_EQ(sim.userNotifications().posted.size(), 1u);
    EXPECT_TRUE(log().failures().empty());
}

TEST_F(ScriptRunnerTest, NotificationsFollowTheAuthorization) {
    struct Case {
        const char* name;
        NotificationAuthorization status;
        bool grants;
        std::optional<std::string> requestError;
        bool posted;
        int requests;
    };
    const Case cases[] = {
        {"authorized", NotificationAuthorization::authorized, true, std::nullopt, true, 0},
        {"provisional", NotificationAuthorization::provisional, true, std::nullopt, true, 0},
        {"denied", NotificationAuthorization::denied, true, std::nullopt, false, 0},
        {"not asked yet, granted", NotificationAuthorization::notDetermined, true, std::nullopt, true, 1},
        {"not asked yet, refused", NotificationAuthorization::notDetermined, false, std::nullopt, false, 1},
        {"not asked yet, the request fails", NotificationAuthorization::notDetermined, true, "no service",
         false, 1},
    };
    sim.processes().setResult("/s/fails.sh", 1, "broken\n");
    for (const auto& c : cases) {
        log().setFailures({});
        auto& center = sim.userNotifications();
        center.posted.clear();
        center.status = c.status;
        center.grantsRequest = c.grants;
        center.requestError = c.requestError;
        center.authorizationRequests = 0;
        ASSERT_TRUE(runToEnd(commandAt("/s/fails.sh", "# velto.name: Fails"))) << c.name;
        EXPECT_EQ(center.posted.size(), c.posted ? 1u : 0u) << c.name;
        EXPECT_EQ(center.authorizationRequests, c.requests) << c.name;
        // The log keeps the failure visible whether or not a notification was shown.
        ASSERT_EQ(log().failures().size(), 1u) << c.name;
        EXPECT_EQ(log().failures()[0].detail, "broken") << c.name;
    }
}

TEST_F(ScriptRunnerTest, EveryNotificationIsItsOwn) {
    sim.processes().setResult("/s/hi.sh", 0, "hi\n");
    ASSERT_TRUE(runToEnd(commandAt("/s/hi.sh")));
    ASSERT_TRUE(runToEnd(commandAt("/s/hi.sh")));
    auto& posted = sim.userNotifications().posted;
    ASSERT_EQ(posted.size(), 2u);
    for (const auto& notification : posted) {
        EXPECT_TRUE(Uuid::isValid(notification.identifier));
        EXPECT_EQ(notification.title, "Hi");
        EXPECT_EQ(notification.subtitle, "");
        EXPECT_FALSE(notification.playsSound);
    }
    EXPECT_NE(posted[0].identifier, posted[1].identifier);

    // A notification the center refuses to add ends the run all the same.
    sim.userNotifications().postError = "full";
    EXPECT_TRUE(runToEnd(commandAt("/s/hi.sh")));
}
