#pragma once
// Named runners for blocking work off the main thread. The logic never blocks the main thread: it posts the
// blocking part to a runner and gets the result back on the main thread (postTaskAndReply).

#include "Base/Executor.hpp"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace velto {

class TaskRunner {
public:
    virtual ~TaskRunner() = default;
    // Runs work on a thread of this runner. Callable from any thread.
    virtual void postTask(std::function<void()> work) = 0;
    virtual const std::string& name() const = 0;
    // Serial runners run their tasks one at a time, in the order posted.
    virtual bool isSerial() const = 0;
};

// The four runners of the program.
enum class RunnerKind {
    userInitiated, // directory listings, bundle reading, accessibility walks: concurrent
    shell,         // command-line tools: concurrent
    appleScript,   // scripts of the automation service: serial
    scripts,       // user scripts: concurrent, a hung script holds only its own thread
};

// The runner of a kind among a platform's four.
template <class Runner>
Runner& runnerOfKind(RunnerKind kind, Runner& userInitiated, Runner& shell, Runner& appleScript,
                     Runner& scripts) {
    switch (kind) {
    case RunnerKind::userInitiated:
        return userInitiated;
    case RunnerKind::shell:
        return shell;
    case RunnerKind::appleScript:
        return appleScript;
    case RunnerKind::scripts:
        return scripts;
    }
    return userInitiated;
}

// Runs work on the runner, then reply(result) on the main thread through the executor.
template <class Work, class Reply>
void postTaskAndReply(TaskRunner& runner, Executor& mainThread, Work work, Reply reply) {
    runner.postTask([work = std::move(work), reply = std::move(reply), &mainThread]() mutable {
        using Result = decltype(work());
        if constexpr (std::is_void_v<Result>) {
            work();
            mainThread.post([reply = std::move(reply)]() mutable { reply(); });
        } else {
            auto result = std::make_shared<Result>(work());
            mainThread.post([reply = std::move(reply), result]() mutable { reply(std::move(*result)); });
        }
    });
}

} // namespace velto
