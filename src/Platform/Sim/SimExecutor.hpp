#pragma once
// The main thread on virtual time: nothing runs until the test says so, and time moves only when the test
// advances it. post() may be called from any thread; everything else from the test's thread.

#include "Base/Executor.hpp"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace velto {

class SimExecutor final : public Executor {
public:
    void post(std::function<void()> fn) override;
    TaskHandle postDelayed(Nanoseconds delay, std::function<void()> fn) override;
    std::int64_t now() const override;

    // Runs every task that is due now, including those the tasks post for now; answers how many ran.
    std::size_t runUntilIdle();
    // Moves time forward by delta, running due tasks in time order as their moments pass.
    void advance(Nanoseconds delta);
    // Moves time forward to the next scheduled task and runs what is due then; false when none is scheduled.
    bool advanceToNextTask();
    bool hasPendingTasks() const;
    std::size_t pendingTaskCount() const;
    // When the next scheduled task is due; none when there is none.
    std::optional<std::int64_t> nextTaskTime() const;

private:
    struct Task {
        std::int64_t due;
        std::uint64_t sequence;
        std::function<void()> fn;
        std::shared_ptr<TaskHandle::State> state;
    };
    bool popDue(std::int64_t limit, Task& out);

    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
    std::uint64_t nextSequence_ = 0;
    std::int64_t now_ = 1'000'000'000; // an arbitrary non-zero origin
};

} // namespace velto
