#pragma once
// Child processes through posix_spawn: by absolute path only (no shell, no PATH search), every descriptor
// of ours close-on-exec, the child's signal mask and dispositions reset, both captured streams read
// together so that neither can block the child, and an optional time-out after which the child gets SIGTERM,
// then SIGKILL. Children see the user's environment, not the variables Velto set for itself. Stateless
// apart from its settings and the reaper of started children; any thread (blocking: call from a runner);
// owned by the platform.

#include "Platform/Linux/ChildReaper.hpp"
#include "Platform/Processes.hpp"

#include <optional>

namespace velto {

class LinuxProcesses final : public Processes {
public:
    // killGrace: how long a timed-out child has between SIGTERM and SIGKILL.
    explicit LinuxProcesses(Nanoseconds killGrace = seconds(2));
    ~LinuxProcesses() override;
    LinuxProcesses(const LinuxProcesses&) = delete;
    LinuxProcesses& operator=(const LinuxProcesses&) = delete;

    ProcessResult run(const ProcessRequest& request) override;
    // The same run with the output streams sent to the null device: it waits for the child's exit only,
    // so a program that leaves something running behind it (an opener starting an application that keeps
    // the streams) answers as soon as it is done itself.
    ProcessResult runDiscardingOutput(const ProcessRequest& request);
    // Starts a child that runs on by itself (a launched application): its output streams go to the null
    // device and it is reaped, whenever it exits, by the one reaper of this launcher. The child's process
    // identifier once it has started; none when it could not.
    std::optional<int> start(const ProcessRequest& request);
    int currentProcessIdentifier() const override;
    // How many started children have not been reaped yet.
    std::size_t watchedCountForTesting() const { return reaper_.watchedCount(); }
    // Every run still waiting for its child returns at once (not started, with a launch error), and every
    // later run too; the children run on by themselves. For quitting: a hung script or tool must not keep
    // the program from ending.
    void abandonRunningChildren();

private:
    ProcessResult launch(const ProcessRequest& request, bool captureOutput) const;

    Nanoseconds killGrace_;
    ChildReaper reaper_;
    int abandonFd_ = -1; // an event counter: readable once the runs are abandoned
};

} // namespace velto
