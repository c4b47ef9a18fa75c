#pragma once
// Collapses a burst of events into one action: each schedule() restarts the wait, and the action runs once
// the delay has passed with no later schedule(). Used by sources that rescan after folder changes. The wait
// runs on the main thread's executor (virtual time in tests). Main thread only; owned by its source, and
// destroying it cancels the pending action, so the action never reaches a source that is gone.

#include "Base/Executor.hpp"

#include <functional>

namespace velto {

class Debouncer final {
public:
    explicit Debouncer(Nanoseconds delay) : delay_(delay) {}
    ~Debouncer() { cancel(); }
    Debouncer(const Debouncer&) = delete;
    Debouncer& operator=(const Debouncer&) = delete;

    // Cancels the pending action, if any, and schedules this one after the delay.
    void schedule(std::function<void()> action);
    void cancel() { pending_.cancel(); }
    bool isPending() const { return pending_.isPending(); }
    Nanoseconds delay() const { return delay_; }

private:
    Nanoseconds delay_;
    TaskHandle pending_;
};

} // namespace velto
