#include "Platform/Linux/InstanceRegistry.hpp"

#include "Platform/Linux/LinuxTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velto {
namespace {

using test::TemporaryFolder;

// A child process that holds an instance lock like a running Velto would, until it is signalled.
struct LockingChild {
    pid_t pid = -1;
    explicit LockingChild(const std::string& folder) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            auto path = folder + "/" + std::to_string(::getpid());
            int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            ::flock(fd, LOCK_EX);
            char byte = 1;
            [[maybe_unused]] auto w = ::write(ready[1], &byte, 1);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char byte;
        [[maybe_unused]] auto r = ::read(ready[0], &byte, 1); // the lock is held once this returns
        ::close(ready[0]);
    }
    int waitForExit() {
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }
    ~LockingChild() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

std::string privateFolder(const TemporaryFolder& temp) {
    auto folder = temp.path() + "/instances";
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

} // namespace

TEST(InstanceRegistryTest, ListsLiveInstancesAndDropsEndedOnes) {
    TemporaryFolder temp;
    auto folder = privateFolder(temp);
    InstanceRegistry registry(folder, "app.velto.Velto", "Velto");
    ASSERT_TRUE(registry.registerCurrentProcess());
    LockingChild other(folder);
    std::ofstream(folder + "/999999") << ""; // left behind by an instance that ended: nobody holds it
    std::ofstream(folder + "/notes.txt") << "";

    auto instances = registry.instances();
    ASSERT_EQ(instances.size(), 2u);
    std::vector<int> pids{instances[0]->processIdentifier, instances[1]->processIdentifier};
    EXPECT_NE(std::find(pids.begin(), pids.end(), ::getpid()), pids.end());
    EXPECT_NE(std::find(pids.begin(), pids.end(), other.pid), pids.end());
    for (const auto& app : instances) {
        EXPECT_EQ(app->bundleIdentifier, std::optional<std::string>("app.velto.Velto"));
        EXPECT_TRUE(app->launchDate.has_value());
        EXPECT_TRUE(registry.isRunning(*app));
    }
    EXPECT_FALSE(std::ifstream(folder + "/999999").good());   // cleaned up
    EXPECT_TRUE(std::ifstream(folder + "/notes.txt").good()); // not ours: left alone
}

TEST(InstanceRegistryTest, SignalsReachOnlyThatVeryProcess) {
    TemporaryFolder temp;
    auto folder = privateFolder(temp);
    InstanceRegistry registry(folder, "app.velto.Velto", "Velto");
    LockingChild other(folder);
    auto instances = registry.instances();
    ASSERT_EQ(instances.size(), 1u);
    auto handle = instances.front();

    // A handle whose start time does not match is another process that took the identifier: untouched.
    RunningApplication impostor = *handle;
    impostor.instance ^= (std::uint64_t(1) << 40);
    EXPECT_FALSE(registry.isRunning(impostor));
    EXPECT_FALSE(registry.signal(impostor, SIGTERM));
    EXPECT_EQ(::kill(other.pid, 0), 0);

    EXPECT_TRUE(registry.signal(*handle, SIGTERM));
    int status = other.waitForExit();
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(registry.isRunning(*handle));
    EXPECT_FALSE(registry.signal(*handle, SIGKILL));
}

TEST(InstanceRegistryTest, RefusesAFolderOthersMayWriteTo) {
    TemporaryFolder temp;
    auto folder = temp.path() + "/shared";
    ::mkdir(folder.c_str(), 0777);
    ::chmod(folder.c_str(), 0777);
    InstanceRegistry registry(folder, "app.velto.Velto", "Velto");
    EXPECT_FALSE(registry.registerCurrentProcess());
    EXPECT_TRUE(registry.instances().empty());
}

TEST(InstanceRegistryTest, StartTimeOfThisProcessAndOfNone) {
    EXPECT_TRUE(InstanceRegistry::startTime(::getpid()).has_value());
    EXPECT_FALSE(InstanceRegistry::startTime(0x3FFFFF + 5).has_value());
}

} // namespace velto
