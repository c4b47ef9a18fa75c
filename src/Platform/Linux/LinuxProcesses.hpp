#pragma once
// Child processes through posix_spawn: by absolute path only (no shell, no PATH search), every descriptor
// of ours close-on-exec, the child's signal mask and dispositions reset, both captured streams read
// together so that neither can block the child, and an optional time-out after which the child gets SIGTERM,
// then SIGKILL. Stateless apart from its settings; any thread (blocking: call from a runner); owned by the
// platform.

#include "Platform/Processes.hpp"

namespace velto {

class LinuxProcesses final : public Processes {
public:
    // killGrace: how long a timed-out child has between SIGTERM and SIGKILL.
    explicit LinuxProcesses(Nanoseconds killGrace = seconds(2)) : killGrace_(killGrace) {}

    ProcessResult run(const ProcessRequest& request) override;
    // The same run with the output streams sent to the null device: it waits for the child's exit only,
    // so a program that leaves something running behind it (an opener starting an application that keeps
    // the streams) answers as soon as it is done itself.
    ProcessResult runDiscardingOutput(const ProcessRequest& request);
    int currentProcessIdentifier() const override;

private:
    ProcessResult launch(const ProcessRequest& request, bool captureOutput) const;

    Nanoseconds killGrace_;
};

} // namespace velto
