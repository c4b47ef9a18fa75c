#pragma once
// The main thread's executor on the Qt event loop: posted work arrives as queued calls, delayed work as
// single-shot timers, both delivered to an object of the main thread, so that nothing arrives after the
// executor is gone. Made on the main thread after the application object; owned by the platform.

#include "Base/Executor.hpp"

#include <memory>

class QObject;

namespace velto {

class QtExecutor final : public Executor {
public:
    QtExecutor();
    ~QtExecutor() override;
    QtExecutor(const QtExecutor&) = delete;
    QtExecutor& operator=(const QtExecutor&) = delete;

    void post(std::function<void()> fn) override;
    // Delays round up to whole milliseconds, so a task never runs early.
    TaskHandle postDelayed(Nanoseconds delay, std::function<void()> fn) override;
    std::int64_t now() const override;

private:
    std::unique_ptr<QObject> context_;
};

} // namespace velto
