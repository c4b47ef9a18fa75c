#pragma once
// A task runner whose tasks wait until the test runs them, one by one in any order or all at once, so that
// completions can be made to arrive out of order. In inline mode tasks run as they are posted.
// postTask() from any thread; the rest from the test's thread.

#include "Base/TaskRunner.hpp"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace velto {

class SimTaskRunner final : public TaskRunner {
public:
    SimTaskRunner(std::string name, bool serial) : name_(std::move(name)), serial_(serial) {}

    void postTask(std::function<void()> work) override;
    const std::string& name() const override { return name_; }
    bool isSerial() const override { return serial_; }

    void setRunsInline(bool runsInline) { inline_ = runsInline; }
    std::size_t pendingCount() const;
    // Runs the task at this position of the queue (0: the oldest); false when there is none.
    bool runTask(std::size_t index = 0);
    // Runs queued tasks, and those they post, until none is left; answers how many ran.
    std::size_t runAll();
    // The same on this many threads at once, as a concurrent runner of the platform would run them; returns
    // once none is queued or running.
    void runAllConcurrently(int threads);
    std::size_t postedCount() const { return posted_; }

private:
    std::string name_;
    bool serial_;
    bool inline_ = false;
    std::size_t posted_ = 0;
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
    std::condition_variable wake_; // told of every task posted
};

} // namespace velto
