#pragma once
// The main thread's run loop, as the logic sees it. Every stateful component lives on the main thread;
// work reaches it through post / postDelayed. Implemented on the Qt event loop (Linux) and on virtual time
// (tests). Lives on the main thread, owned by the platform.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace velto {

using Nanoseconds = std::chrono::nanoseconds;

// Seconds as a duration, for the fractional intervals the program uses (0.35 s, 1.5 s).
constexpr Nanoseconds seconds(double s) {
    return Nanoseconds(static_cast<std::int64_t>(s * 1e9 + (s >= 0 ? 0.5 : -0.5)));
}

// A pending delayed task. Cancelling is idempotent and harmless after the task ran; a default-constructed
// handle refers to nothing. Copies share the same task. Main thread only.
class TaskHandle {
public:
    TaskHandle() = default;
    void cancel();
    // True while the task is scheduled and neither ran nor was cancelled.
    bool isPending() const;

    struct State {
        bool cancelled = false;
        bool finished = false;
    };
    explicit TaskHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}
    const std::shared_ptr<State>& state() const { return state_; }

private:
    std::shared_ptr<State> state_;
};

class Executor {
public:
    virtual ~Executor() = default;
    // Runs fn on the main thread after everything already posted. Callable from any thread.
    virtual void post(std::function<void()> fn) = 0;
    // Runs fn on the main thread once delay has passed; delays <= 0 behave like post. Main thread only.
    virtual TaskHandle postDelayed(Nanoseconds delay, std::function<void()> fn) = 0;
    // Steady clock, integer nanoseconds from an arbitrary origin. Any thread.
    virtual std::int64_t now() const = 0;
};

} // namespace velto
