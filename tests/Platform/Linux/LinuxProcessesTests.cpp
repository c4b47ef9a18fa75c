#include "Platform/Linux/LinuxProcesses.hpp"

#include "Platform/Linux/ChildEnvironment.hpp"

#include "Platform/Linux/LinuxTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velto {
namespace {

using test::TemporaryFolder;

ProcessRequest shell(const std::string& script, std::vector<std::string> extra = {}) {
    ProcessRequest request;
    request.executable = "/bin/sh";
    request.arguments = {"-c", script, "sh"};
    request.arguments.insert(request.arguments.end(), extra.begin(), extra.end());
    request.stdinFromNullDevice = true;
    return request;
}

// A short grace keeps the SIGKILL case quick; what is tested is that the kill happens.
LinuxProcesses processes{std::chrono::milliseconds(200)};

TEST(LinuxProcessesLaunch, RefusesWhatIsNoAbsolutePathOrNoProgram) {
    TemporaryFolder folder;
    test::writeFile(folder / "plain.txt", "echo hi\n");
    const std::vector<std::string> executables = {
        "", "sh", "bin/sh", "./sh", "/nonexistent/velto-tool", folder.path(), folder / "plain.txt"};
    for (const auto& executable : executables) {
        ProcessRequest request;
        request.executable = executable;
        auto result = processes.run(request);
        EXPECT_FALSE(result.started) << executable;
        EXPECT_FALSE(result.timedOut) << executable;
        EXPECT_EQ(result.status, -1) << executable;
        EXPECT_FALSE(result.launchError.empty()) << executable;
        EXPECT_TRUE(result.standardOutput.empty()) << executable;
    }
}

TEST(LinuxProcessesLaunch, ExitStatusesAndSignals) {
    struct Case {
        std::string script;
        int status;
        bool bySignal;
    };
    const std::vector<Case> cases = {
        {"exit 0", 0, false},
        {"exit 3", 3, false},
        {"exit 255", 255, false},
        {"kill -TERM $$", 128 + SIGTERM, true},
        {"kill -KILL $$", 128 + SIGKILL, true},
    };
    for (const auto& c : cases) {
        auto result = processes.run(shell(c.script));
        EXPECT_TRUE(result.started) << c.script;
        EXPECT_EQ(result.status, c.status) << c.script;
        EXPECT_EQ(result.exitedBySignal, c.bySignal) << c.script;
        EXPECT_EQ(result.standardOutput, "") << c.script;
        EXPECT_FALSE(result.outputTruncated) << c.script;
    }
}

TEST(LinuxProcessesLaunch, ArgumentsArriveVerbatimWithoutAShell) {
    // The program under test is a shell, but what it is given must reach it untouched: no word splitting,
    // no expansion on our side.
    auto result = processes.run(shell("printf '%s|' \"$@\"", {"a b", "$HOME", "*", "", "'q'"}));
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.standardOutput, "a b|$HOME|*||'q'|");
}

TEST(LinuxProcessesLaunch, WorkingDirectoryAndNullInput) {
    TemporaryFolder folder;
    auto request = shell("pwd; cat");
    request.workingDirectory = folder.path();
    auto result = processes.run(request);
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.status, 0);
    // cat read the null device and ended at once.
    EXPECT_EQ(result.standardOutput, folder.path() + "\n");

    request.workingDirectory = folder / "missing";
    result = processes.run(request);
    EXPECT_FALSE(result.started);
    EXPECT_FALSE(result.launchError.empty());
}

TEST(LinuxProcessesOutput, RawBytesArePreserved) {
    auto result = processes.run(shell("printf 'a\\377\\376\\000b\\303'"));
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.standardOutput, std::string("a\xFF\xFE\0b\xC3", 6));
}

TEST(LinuxProcessesOutput, StandardErrorIsCapturedApartOrDiscarded) {
    auto request = shell("echo out; echo err >&2");
    auto result = processes.run(request);
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.standardOutput, "out\n");
    EXPECT_EQ(result.standardError, "");

    request.captureStandardError = true;
    result = processes.run(request);
    EXPECT_EQ(result.standardOutput, "out\n");
    EXPECT_EQ(result.standardError, "err\n");
}

TEST(LinuxProcessesOutput, MegabytesOnBothStreamsComplete) {
    // Standard error is filled first: a reader that waits for standard output to end before it reads the
    // other stream leaves the child blocked on a full pipe for ever.
    const std::string script = "head -c 1048576 /dev/zero >&2; head -c 1048576 /dev/zero; "
                               "head -c 1048576 /dev/zero >&2";
    auto request = shell(script);
    request.captureStandardError = true;
    auto result = processes.run(request);
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.standardOutput.size(), 1048576u);
    EXPECT_EQ(result.standardError.size(), 2u * 1048576u);

    // Discarded standard error never blocks either.
    request.captureStandardError = false;
    result = processes.run(request);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.standardOutput.size(), 1048576u);
    EXPECT_EQ(result.standardError, "");
}

TEST(LinuxProcessesOutput, LimitKeepsTheTailOfEachStream) {
    struct Case {
        std::string script;
        std::size_t limit;
        std::string out;
        std::string err;
        bool truncated;
    };
    const std::vector<Case> cases = {
        {"printf 0123456789abcdefghij", 10, "abcdefghij", "", true},
        {"printf 0123456789", 10, "0123456789", "", false},
        {"printf short; printf 0123456789abcdef >&2", 6, "short", "abcdef", true},
        {"printf something", 0, "", "", true},
        {"true", 0, "", "", false},
        // Far more than the limit, in many reads: the trimming must keep exactly the last bytes.
        {"seq 1 200000", 14, "199999\n200000\n", "", true},
    };
    for (const auto& c : cases) {
        auto request = shell(c.script);
        request.captureStandardError = true;
        request.outputLimit = c.limit;
        auto result = processes.run(request);
        ASSERT_TRUE(result.started) << c.script;
        EXPECT_EQ(result.standardOutput, c.out) << c.script;
        EXPECT_EQ(result.standardError, c.err) << c.script;
        EXPECT_EQ(result.outputTruncated, c.truncated) << c.script;
    }
}

// Reads or writes one line through a named pipe; open() blocks until the other side opens it too, which is
// what orders the test against the child. The descriptor is close-on-exec and closed again at once, so that
// no child of the test inherits it.
std::string readLineFromFifo(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::string line;
    char c;
    while (fd >= 0 && ::read(fd, &c, 1) == 1 && c != '\n') {
        line += c;
    }
    ::close(fd);
    return line;
}

void writeLineToFifo(const std::string& path, const std::string& line) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    std::string text = line + "\n";
    if (fd >= 0) {
        (void)!::write(fd, text.data(), text.size());
        ::close(fd);
    }
}

TEST(LinuxProcessesDescriptors, ChildrenInheritNoPipeOfAnotherRun) {
    // The descriptors a child has, listed from outside it (by ls, so that the listing itself adds none).
    auto descriptors = [] {
        auto result = processes.run(shell("ls /proc/$$/fd; true"));
        std::set<std::string> fds;
        std::istringstream lines(result.standardOutput);
        for (std::string line; std::getline(lines, line);) {
            fds.insert(line);
        }
        return fds;
    };
    // Whatever this test program itself inherited is the baseline.
    auto baseline = descriptors();
    ASSERT_TRUE(baseline.count("0") && baseline.count("1") && baseline.count("2"));

    TemporaryFolder folder;
    const std::string ready = folder / "ready";
    const std::string release = folder / "release";
    ASSERT_EQ(::mkfifo(ready.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(release.c_str(), 0600), 0);
    std::atomic<bool> otherDone{false};
    std::thread other([&] {
        auto request = shell("echo ready > \"$1\"; read line < \"$2\"; echo \"$line\"", {ready, release});
        request.captureStandardError = true;
        auto result = processes.run(request);
        EXPECT_EQ(result.standardOutput, "go\n");
        otherDone = true;
    });
    // From here until the release the other child runs, its pipes open in this process.
    EXPECT_EQ(readLineFromFifo(ready), "ready");
    auto during = descriptors();
    // And a short run answers while the other is still going: nothing of it waits on the other child.
    auto quick = processes.run(shell("echo quick"));
    EXPECT_EQ(quick.standardOutput, "quick\n");
    EXPECT_FALSE(otherDone.load());
    writeLineToFifo(release, "go");
    other.join();
    EXPECT_TRUE(otherDone.load());
    EXPECT_EQ(during, baseline);
}

TEST(LinuxProcessesSignals, ChildStartsWithDefaultSignalsAndEmptyMask) {
    // What this process ignores or blocks must not pass to the tools it runs.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ::sigaction(SIGPIPE, &ignore, &previous);
    sigset_t block;
    sigset_t previousMask;
    sigemptyset(&block);
    sigaddset(&block, SIGUSR2);
    ::pthread_sigmask(SIG_BLOCK, &block, &previousMask);

    // grep reads its own status: the signal state it was started with.
    ProcessRequest request;
    request.executable = "/bin/grep";
    request.arguments = {"-E", "^Sig(Blk|Ign):", "/proc/self/status"};
    auto result = processes.run(request);

    ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    ::sigaction(SIGPIPE, &previous, nullptr);
    ASSERT_TRUE(result.started);
    auto field = [&](const std::string& name) {
        auto at = result.standardOutput.find(name + ":\t");
        return at == std::string::npos
                   ? ~0ull
                   : std::stoull(result.standardOutput.substr(at + name.size() + 2), nullptr, 16);
    };
    EXPECT_EQ(field("SigBlk"), 0u) << result.standardOutput;
    // Bit n-1 stands for signal n. (The C library's own two internal signals may show as ignored.)
    const unsigned long long ignored = field("SigIgn");
    EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << result.standardOutput;
    EXPECT_EQ(ignored & ((1ull << 31) - 1), 0u) << result.standardOutput;
}

TEST(LinuxProcessesTimeout, AChildPastItsTimeIsStoppedAndReportedAsNotStarted) {
    ProcessRequest request;
    request.executable = "/bin/sleep";
    request.arguments = {"30"};
    request.timeout = std::chrono::milliseconds(200);
    auto result = processes.run(request);
    EXPECT_TRUE(result.timedOut);
    EXPECT_FALSE(result.started);
    EXPECT_EQ(result.status, -1);
    EXPECT_EQ(result.standardOutput, "");
}

TEST(LinuxProcessesTimeout, AChildIgnoringTermIsKilled) {
    // perl ignores SIGTERM and keeps writing: only SIGKILL ends it, and its output is dropped.
    ProcessRequest request;
    request.executable = "/usr/bin/perl";
    request.arguments = {"-e",
                         "$SIG{TERM} = 'IGNORE'; $| = 1; while (1) { print 'x' x 1000; select(undef, undef, "
                         "undef, 0.01); }"};
    request.stdinFromNullDevice = true;
    request.captureStandardError = true;
    request.timeout = std::chrono::milliseconds(200);
    auto result = processes.run(request);
    EXPECT_TRUE(result.timedOut);
    EXPECT_FALSE(result.started);
    EXPECT_EQ(result.status, -1);
    EXPECT_EQ(result.standardOutput, "");
}

TEST(LinuxProcessesTimeout, AFastChildWithATimeoutFinishesNormally) {
    auto request = shell("echo done; exit 4");
    request.timeout = std::chrono::seconds(30);
    auto result = processes.run(request);
    EXPECT_TRUE(result.started);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 4);
    EXPECT_EQ(result.standardOutput, "done\n");
}

TEST(LinuxProcessesTimeout, AChildThatClosesItsOutputButLingersStillTimesOut) {
    auto request = shell("exec >&-; exec sleep 30");
    request.timeout = std::chrono::milliseconds(200);
    auto result = processes.run(request);
    EXPECT_TRUE(result.timedOut);
    EXPECT_FALSE(result.started);
}

TEST(LinuxProcessesQuitting, AbandoningEndsEveryWaitAndLeavesTheChildRunning) {
    LinuxProcesses own;
    TemporaryFolder folder;
    auto pidFile = folder.path() + "/pid";
    ASSERT_EQ(::mkfifo(pidFile.c_str(), 0600), 0); // reading it waits until the child has started
    // A child that never ends by itself and never times out: only abandoning the run lets it return.
    auto request = shell("echo $$ > \"$1\"; exec sleep 600", {pidFile});
    auto running = std::async(std::launch::async, [&] { return own.run(request); });
    int pid = 0;
    std::ifstream(pidFile) >> pid;
    ASSERT_GT(pid, 0);
    own.abandonRunningChildren();
    auto result = running.get();
    EXPECT_FALSE(result.started);
    EXPECT_FALSE(result.launchError.empty());
    EXPECT_EQ(::kill(pid, 0), 0); // still running: abandoned, not killed
    ::kill(pid, SIGKILL);

    auto later = own.run(shell("exit 0"));
    EXPECT_FALSE(later.started);
}

TEST(LinuxProcessesDiscarding, WaitsForTheExitOnlyNotForWhatHoldsTheStreams) {
    // The child leaves a process behind with its output streams; the run ends with the child itself.
    TemporaryFolder folder;
    auto result =
        processes.runDiscardingOutput(shell("sleep 30 & echo $! > \"$1\"; exit 7", {folder / "pid"}));
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.status, 7);
    EXPECT_EQ(result.standardOutput, "");
    if (auto pid = test::readFile(folder / "pid"); pid && !pid->empty()) {
        ::kill(std::stoi(*pid), SIGKILL);
    }
}

std::size_t threadCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

bool isGone(int pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

TEST(LinuxProcessesStarting, StartedChildrenRunOnAndOneWatcherReapsThemAll) {
    test::ensureApplication();
    LinuxProcesses own;
    const std::size_t threadsBefore = threadCount();
    std::vector<int> children;
    for (int i = 0; i < 20; ++i) {
        ProcessRequest request;
        request.executable = "/bin/sleep";
        request.arguments = {"600"};
        auto pid = own.start(request);
        ASSERT_TRUE(pid);
        children.push_back(*pid);
    }
    // Started means running: start() did not wait for any of them to end.
    for (int pid : children) {
        EXPECT_EQ(::kill(pid, 0), 0) << pid;
    }
    EXPECT_LE(threadCount(), threadsBefore + 1);
    for (int pid : children) {
        ::kill(pid, SIGKILL);
    }
    // Reaped, not left as zombies (a zombie still answers kill(pid, 0)).
    EXPECT_TRUE(
        test::processEventsUntil([&] { return std::all_of(children.begin(), children.end(), isGone); }));
    EXPECT_EQ(own.watchedCountForTesting(), 0u);

    ProcessRequest missing;
    missing.executable = "/no/such/program";
    EXPECT_FALSE(own.start(missing));
    missing.executable = "sleep";
    EXPECT_FALSE(own.start(missing));
}

TEST(LinuxProcessesEnvironment, ChildrenDoNotSeeWhatVeltoSetForItself) {
    ::setenv("VELTO_TEST_USERS_OWN", "the user's", 1);
    ::unsetenv("VELTO_TEST_NEW");
    ChildEnvironment::setForThisProcess("VELTO_TEST_USERS_OWN", "Velto's");
    ChildEnvironment::setForThisProcess("VELTO_TEST_NEW", "Velto's");
    EXPECT_STREQ(std::getenv("VELTO_TEST_NEW"), "Velto's");
    auto result = processes.run(
        shell(R"(printf '%s|%s|%s' "$VELTO_TEST_USERS_OWN" "${VELTO_TEST_NEW-unset}" "$HOME")"));
    const char* home = std::getenv("HOME");
    EXPECT_EQ(result.standardOutput, std::string("the user's|unset|") + (home ? home : ""));
}

} // namespace
} // namespace velto
