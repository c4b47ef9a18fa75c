#pragma once
// The running instances of Velto for this user, found without guessing by process name: each instance holds
// an exclusive lock on a file named after its process in a private folder of the user's runtime directory
// for as long as it runs. A file whose lock can be taken belongs to an instance that has ended. Each listed
// instance carries its process's start time, so a handle can never reach a process that later took the
// same identifier. Registered once on the main thread; the queries are thread-safe. Owned by the platform.

#include "Base/SequenceChecker.hpp"
#include "Platform/Workspace.hpp"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace velto {

class InstanceRegistry final {
public:
    // folder: where the lock files live; made with mode 0700 when missing, refused when another user owns
    // it or others may write to it.
    InstanceRegistry(std::string folder, std::string bundleIdentifier, std::string name);
    ~InstanceRegistry();
    InstanceRegistry(const InstanceRegistry&) = delete;
    InstanceRegistry& operator=(const InstanceRegistry&) = delete;

    // $XDG_RUNTIME_DIR/velto when the runtime directory is set and absolute, else /tmp/velto-<uid>.
    static std::string defaultFolder();

    // Records this process as running; false when the folder or its lock file cannot be used.
    bool registerCurrentProcess();
    bool isRegistered() const { return lockFd_ >= 0; }

    // Every live instance, this one included when registered, oldest first.
    std::vector<RunningApp> instances() const;
    // Whether the instance still runs (the same process, not one that reused its identifier).
    bool isRunning(const RunningApplication& app) const;
    // Sends the signal to that very process; false when it has ended.
    bool signal(const RunningApplication& app, int signal) const;

    // The start time of a process in clock ticks since boot; none when it does not exist.
    static std::optional<std::uint64_t> startTime(int pid);
    // When a process that started at this many clock ticks since boot started; none when the boot time is
    // unknown.
    static std::optional<std::chrono::system_clock::time_point> launchDate(std::uint64_t startTime);
    // The instance number of a process: its start time and identifier together, unique for the machine's
    // uptime.
    static std::uint64_t instanceNumber(int pid, std::uint64_t startTime);

private:
    bool folderIsSafe() const;

    SequenceChecker sequence_;
    std::string folder_;
    std::string bundleIdentifier_;
    std::string name_;
    int lockFd_ = -1;
    std::string lockPath_;
};

} // namespace velto
