#pragma once
// The one way the program starts a command-line tool (user scripts aside): by absolute path, with a list of
// arguments, never through a shell. The result is the exit status and the standard output decoded as UTF-8
// and trimmed; standard error is discarded. A tool that fails to start gives status -1 and "".

#include "Base/Executor.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velto::Shell {

struct Result {
    int status = -1;
    std::string output;
    bool operator==(const Result&) const = default;
};

// The most standard output a tool may give: a tool that prints more has failed (status -1, no output), and
// what it printed is never held whole.
inline constexpr std::size_t outputLimit = 4u << 20;

// How long the tool runs at quit may take before it is killed; quitting must never hang on a stalled tool.
inline constexpr Nanoseconds quitTimeout = seconds(5);

// Runs the tool on the shell runner and calls completion on the main thread. With a time-out, a tool still
// running when it passes is killed and reported as not started (status -1, no output).
void run(const std::string& path, const std::vector<std::string>& arguments,
         std::function<void(Result)> completion, std::optional<Nanoseconds> timeout = std::nullopt);

// The same on the calling thread, which is blocked until the tool has exited (or the time-out passed).
Result runSynchronously(const std::string& path, const std::vector<std::string>& arguments,
                        std::optional<Nanoseconds> timeout = std::nullopt);

} // namespace velto::Shell
