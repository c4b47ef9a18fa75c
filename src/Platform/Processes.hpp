#pragma once
// Child processes. Execution is by absolute path only: no shell, no PATH search. Every descriptor the
// parent opens for a child is close-on-exec, so no child inherits another's pipes. Blocking: call from a
// task runner, never the main thread (except the one synchronous run at quit).

#include "Base/Executor.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace velto {

struct ProcessRequest {
    std::string executable;                      // absolute path
    std::vector<std::string> arguments;          // without the program's own name
    std::optional<std::string> workingDirectory; // none: inherited
    bool stdinFromNullDevice = false;            // false: inherited
    bool captureStandardError = false;           // false: discarded (never blocks the child)
    // Keep only the last so many bytes of each captured stream (the rest is read and dropped); none: all.
    std::optional<std::size_t> outputLimit;
    // None: wait for as long as it takes. Past it the child gets SIGTERM, then SIGKILL, and the run reports
    // a time-out.
    std::optional<Nanoseconds> timeout;
};

struct ProcessResult {
    bool started = false; // false: no such file, not executable, or the spawn failed
    bool timedOut = false;
    int status = -1; // exit status; for a signal, 128 + the signal number
    bool exitedBySignal = false;
    std::string standardOutput;   // raw bytes
    std::string standardError;    // raw bytes, when captured
    bool outputTruncated = false; // outputLimit dropped bytes at the front of a stream
    std::string launchError;      // why it did not start, for the failure texts that need one
};

class Processes {
public:
    virtual ~Processes() = default;
    // Runs a child to its end: reads both captured streams to their end, then waits for it.
    virtual ProcessResult run(const ProcessRequest& request) = 0;
    // The process's own identifier.
    virtual int currentProcessIdentifier() const = 0;
};

} // namespace velto
