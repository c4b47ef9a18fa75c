#include "Platform/Sim/SimExecutor.hpp"

#include <algorithm>
#include <optional>

namespace velto {

void SimExecutor::post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    tasks_.push_back({now_, nextSequence_++, std::move(fn), nullptr});
}

TaskHandle SimExecutor::postDelayed(Nanoseconds delay, std::function<void()> fn) {
    auto state = std::make_shared<TaskHandle::State>();
    std::lock_guard lock(mutex_);
    auto due = now_ + std::max<std::int64_t>(0, delay.count());
    tasks_.push_back({due, nextSequence_++, std::move(fn), state});
    return TaskHandle(state);
}

std::int64_t SimExecutor::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

bool SimExecutor::popDue(std::int64_t limit, Task& out) {
    std::lock_guard lock(mutex_);
    // Drop cancelled tasks first so they never count as pending.
    std::erase_if(tasks_, [](const Task& t) { return t.state && t.state->cancelled; });
    auto best = tasks_.end();
    for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
        if (it->due <= limit && (best == tasks_.end() || it->due < best->due ||
                                 (it->due == best->due && it->sequence < best->sequence))) {
            best = it;
        }
    }
    if (best == tasks_.end()) {
        return false;
    }
    out = std::move(*best);
    tasks_.erase(best);
    if (out.due > now_) {
        now_ = out.due;
    }
    return true;
}

std::size_t SimExecutor::runUntilIdle() {
    std::size_t count = 0;
    Task task;
    while (popDue(now(), task)) {
        if (task.state) {
            task.state->finished = true;
        }
        task.fn();
        ++count;
    }
    return count;
}

void SimExecutor::advance(Nanoseconds delta) {
    std::int64_t target;
    {
        std::lock_guard lock(mutex_);
        target = now_ + std::max<std::int64_t>(0, delta.count());
    }
    Task task;
    while (popDue(target, task)) {
        if (task.state) {
            task.state->finished = true;
        }
        task.fn();
    }
    std::lock_guard lock(mutex_);
    now_ = std::max(now_, target);
}

bool SimExecutor::advanceToNextTask() {
    auto next = nextTaskTime();
    if (!next) {
        return false;
    }
    advance(Nanoseconds(*next - now()));
    return true;
}

bool SimExecutor::hasPendingTasks() const {
    return pendingTaskCount() > 0;
}

std::size_t SimExecutor::pendingTaskCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(
        tasks_.begin(), tasks_.end(), [](const Task& t) { return !(t.state && t.state->cancelled); }));
}

std::optional<std::int64_t> SimExecutor::nextTaskTime() const {
    std::lock_guard lock(mutex_);
    std::optional<std::int64_t> next;
    for (const auto& t : tasks_) {
        if (t.state && t.state->cancelled) {
            continue;
        }
        if (!next || t.due < *next) {
            next = t.due;
        }
    }
    return next;
}

} // namespace velto
