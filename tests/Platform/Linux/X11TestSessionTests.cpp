#include "Platform/Linux/X11TestSession.hpp"

#include "Platform/Linux/LinuxTestSupport.hpp"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velto::test;

namespace {

// Whether the process has ended: gone, or a zombie that nobody has reaped yet.
bool hasEnded(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return true;
    }
    const auto end = line.rfind(')');
    return end == std::string::npos || line.compare(end, 3, ") Z") == 0 || line.compare(end, 3, ") X") == 0;
}

} // namespace

TEST(X11TestSession, ItsServerAndProcessesDieWithATestThatIsKilled) {
    if (!X11TestSession::isAvailable()) {
        GTEST_SKIP() << "Xvfb and openbox are needed";
    }
    int report[2];
    ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
    // A test program of its own, killed as a crash would end it: no destructor runs.
    const pid_t test = ::fork();
    ASSERT_GE(test, 0);
    if (test == 0) {
        ::close(report[0]);
        auto session = X11TestSession::start();
        std::array<int, 3> pids{};
        if (session) {
            pids = {session->serverProcess(), session->windowManagerProcess(), session->spawnApplication()};
        }
        [[maybe_unused]] auto written = ::write(report[1], pids.data(), sizeof pids);
        for (;;) {
            ::pause();
        }
    }
    ::close(report[1]);
    std::array<int, 3> pids{};
    pollfd ready{report[0], POLLIN, 0};
    const bool reported = ::poll(&ready, 1, 60'000) > 0 &&
                          ::read(report[0], pids.data(), sizeof pids) == static_cast<ssize_t>(sizeof pids);
    ::close(report[0]);
    ::kill(test, SIGKILL);
    int status = 0;
    ::waitpid(test, &status, 0);
    ASSERT_TRUE(reported);
    for (int pid : pids) {
        ASSERT_GT(pid, 0) << "the session did not start";
    }

    for (int pid : pids) {
        EXPECT_TRUE(processEventsUntil([pid] { return hasEnded(pid); }, std::chrono::seconds(10)))
            << "process " << pid << " outlived the test";
    }
}
