// The tool runner on real child processes: what the tool prints and how it ends, as the callers see it.
#include "Support/Shell.hpp"

#include "Platform/Linux/LinuxProcesses.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <future>

using namespace velto;

namespace {

class ShellRealProcessTest : public ::testing::Test {
protected:
    SimPlatform sim;
    LinuxProcesses real{std::chrono::milliseconds(200)};

    void SetUp() override { sim.processes().setFallback(&real); }

    static Shell::Result sh(const std::string& script, std::optional<Nanoseconds> timeout = std::nullopt) {
        return Shell::runSynchronously("/bin/sh", {"-c", script}, timeout);
    }
};

} // namespace

TEST_F(ShellRealProcessTest, OutputsAndStatuses) {
    struct Case {
        const char* script;
        Shell::Result expected;
    };
    const Case cases[] = {
        {"printf '   word\\n\\n'", {0, "word"}},
        {"printf 'one\\ntwo\\n'", {0, "one\ntwo"}},
        {"exit 3", {3, ""}},
        {"echo out; echo err >&2; exit 1", {1, "out"}},
        {"printf 'a\\377b'",
         {0, "a\xEF\xBF\xBD"
             "b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sh(c.script), c.expected) << c.script;
    }
    EXPECT_EQ(Shell::runSynchronously("/no/such/tool", {}), (Shell::Result{-1, ""}));
}

TEST_F(ShellRealProcessTest, AMegabyteOnEachStreamCompletes) {
    auto result = sh("head -c 1048576 /dev/zero | tr '\\0' x; head -c 1048576 /dev/zero | tr '\\0' y >&2");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output.size(), 1048576u);
    EXPECT_EQ(result.output.find('y'), std::string::npos); // standard error never mixes in
}

TEST_F(ShellRealProcessTest, OutputPastTheCapFailsTheRun) {
    const auto print = [](std::size_t bytes) {
        return sh("head -c " + std::to_string(bytes) + " /dev/zero | tr '\\0' x");
    };
    EXPECT_EQ(print(Shell::outputLimit).output.size(), Shell::outputLimit);
    EXPECT_EQ(print(Shell::outputLimit + 1), (Shell::Result{-1, ""}));
    EXPECT_EQ(print(Shell::outputLimit * 8), (Shell::Result{-1, ""}));
}

TEST_F(ShellRealProcessTest, ATimedOutToolCountsAsNotStarted) {
    EXPECT_EQ(sh("echo partial; exec sleep 30", std::chrono::milliseconds(200)), (Shell::Result{-1, ""}));
}

TEST_F(ShellRealProcessTest, TwoRunsOverlapEachWithItsOwnOutput) {
    // Each waits for the other's mark, so they can only finish by running at the same time.
    auto folder = sim.fileSystem().temporaryDirectory();
    auto first = std::async(std::launch::async, [&] {
        return sh("touch '" + folder + "/a'; i=0; while [ ! -e '" + folder +
                  "/b' ] && [ $i -lt 2000 ]; do i=$((i+1)); sleep 0.01; done; echo first");
    });
    auto second = std::async(std::launch::async, [&] {
        return sh("touch '" + folder + "/b'; i=0; while [ ! -e '" + folder +
                  "/a' ] && [ $i -lt 2000 ]; do i=$((i+1)); sleep 0.01; done; echo second");
    });
    EXPECT_EQ(first.get(), (Shell::Result{0, "first"}));
    EXPECT_EQ(second.get(), (Shell::Result{0, "second"}));
}
