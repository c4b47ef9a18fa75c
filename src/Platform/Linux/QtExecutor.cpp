#include "Platform/Linux/QtExecutor.hpp"

#include <algorithm>
#include <chrono>
#include <limits>

#include <QMetaObject>
#include <QObject>
#include <QTimer>

namespace velto {

namespace {

// Marks the task as run before running it, as every executor of the program does: a task that looks at its
// own handle sees it no longer pending.
std::function<void()> guarded(std::shared_ptr<TaskHandle::State> state, std::function<void()> fn) {
    return [state = std::move(state), fn = std::move(fn)] {
        if (state->cancelled || state->finished) {
            return;
        }
        state->finished = true;
        fn();
    };
}

} // namespace

QtExecutor::QtExecutor() : context_(std::make_unique<QObject>()) {}

QtExecutor::~QtExecutor() = default;

void QtExecutor::post(std::function<void()> fn) {
    QMetaObject::invokeMethod(context_.get(), std::move(fn), Qt::QueuedConnection);
}

TaskHandle QtExecutor::postDelayed(Nanoseconds delay, std::function<void()> fn) {
    auto state = std::make_shared<TaskHandle::State>();
    auto task = guarded(state, std::move(fn));
    if (delay <= Nanoseconds(0)) {
        post(std::move(task));
    } else {
        // Qt counts timer intervals in an int of milliseconds.
        auto ms = std::min(std::chrono::ceil<std::chrono::milliseconds>(delay),
                           std::chrono::milliseconds(std::numeric_limits<int>::max()));
        QTimer::singleShot(ms, ms < std::chrono::seconds(2) ? Qt::PreciseTimer : Qt::CoarseTimer,
                           context_.get(), std::move(task));
    }
    return TaskHandle(state);
}

std::int64_t QtExecutor::now() const {
    return std::chrono::duration_cast<Nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace velto
