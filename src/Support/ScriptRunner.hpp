#pragma once
// Runs one user script as a child process and reports how it went: asks first when the script's header
// wants it, executes the file itself (no shell in front: its own "#!" line or format decides how it runs)
// with the argument as its only argument, in the home folder, with standard input from the null device;
// records a failure in the failure log and tells the user through a notification.
//
// Every run waits for its child on the scripts runner, which no scan or tool uses and which gives each run
// a thread of its own: a script that never ends holds only its own run, never the launcher, the scans or
// other scripts. There is no time-out and a script is never killed.
//
// run and the reporting are main-thread operations; execute blocks and belongs on the scripts runner.

#include "Model/ScriptCommand.hpp"
#include "Platform/Processes.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velto::ScriptRunner {

// How one run ended.
struct Outcome {
    int status = -1;         // the exit status (0 for success); -1 when the script did not start
    std::string output;      // standard output, decoded and trimmed; "" when it did not start
    std::string errorOutput; // standard error, decoded and trimmed; why it did not start when it did not
    bool operator==(const Outcome&) const = default;
};

// What the report shows: the last lines of a stream, and at most so many characters of them.
inline constexpr std::size_t excerptLineLimit = 4;
inline constexpr std::size_t excerptCharacterLimit = 300;
// How much of each stream a run keeps: its last bytes, which the report is made from. Without a bound a
// script printing without end would grow the program's memory without end. Four lines of at most 300
// characters fill a few kilobytes even in long emoji sequences, so this tail gives the same report as the
// whole stream; it could differ only for a stream whose last 64 KiB hold fewer than 300 characters of its
// last four lines (more than that many bytes of blank lines and spaces at its end, or characters of
// hundreds of bytes each), or that ends in an unbroken run of flags longer than the tail, whose pairing
// depends on where the run began.
inline constexpr std::size_t outputTailLimit = 64 * 1024;

// Runs the script: confirmation, execution, failure record, notification; completion once the run was
// reported, or at once when the user declined. argument: none, or a non-empty text. Main thread.
void run(const ScriptCommand& command, std::optional<std::string> argument,
         std::function<void()> completion = {});

// --- The steps of a run -----------------------------------------------------------------------------------

// The alert's texts: "Run <name>?" and "This runs <file>[ with “<argument>”]."
std::string confirmationTitle(const ScriptCommand& command);
std::string confirmationMessage(const ScriptCommand& command, const std::optional<std::string>& argument);
inline constexpr const char* confirmButtonTitle = "Run";

// The child's launch: the file by its path, the argument alone, the home folder, the null device for input,
// both streams captured as bounded tails, no time-out.
ProcessRequest request(const ScriptCommand& command, const std::optional<std::string>& argument);
// The outcome of a finished launch; a stream the launch cut to its tail is read from its first whole
// character.
Outcome outcome(const ProcessResult& result, std::size_t outputLimit = outputTailLimit);
// Starts the script and waits for it and for both its streams to end. Blocking: scripts runner only.
Outcome execute(const ScriptCommand& command, const std::optional<std::string>& argument);

// The last four non-empty lines joined by line feeds; past 300 characters, "…" and the last 300.
std::string excerpt(std::string_view text);
// The excerpt of standard error, else of standard output, else "Exited with status N.".
std::string failureDetail(const Outcome& outcome);

struct Report {
    std::string title;
    std::string body;
    bool operator==(const Report&) const = default;
};
// Success: the name and the output's excerpt or "Done."; failure: "<name> failed" and the failure detail.
Report report(const ScriptCommand& command, const Outcome& outcome);

// Posts a notification with this title and body when the user allows them, asking first when the user was
// never asked; completion once it was posted or left out. Main thread.
void post(const std::string& title, const std::string& body, std::function<void()> completion = {});

} // namespace velto::ScriptRunner
