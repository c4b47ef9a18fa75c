#pragma once
// A task runner on its own threads. A serial runner has at most one thread and runs its tasks in the order
// posted. A concurrent one starts a thread whenever a task arrives and every thread is busy, up to
// maxThreads, so that with no bound a task that never ends holds only its own thread; idle threads wait for
// more work and end after idleTimeout. Destruction drops the tasks still queued and joins every thread
// (so it waits for the running ones). postTask from any thread; owned by the platform, destroyed on the
// thread that made it (never from one of its own tasks).

#include "Base/TaskRunner.hpp"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace velto {

class ThreadPoolRunner final : public TaskRunner {
public:
    static constexpr std::size_t unbounded = std::numeric_limits<std::size_t>::max();

    ThreadPoolRunner(std::string name, bool serial, std::size_t maxThreads,
                     std::chrono::milliseconds idleTimeout = std::chrono::seconds(10));
    ~ThreadPoolRunner() override;
    ThreadPoolRunner(const ThreadPoolRunner&) = delete;
    ThreadPoolRunner& operator=(const ThreadPoolRunner&) = delete;

    void postTask(std::function<void()> work) override;
    const std::string& name() const override { return name_; }
    bool isSerial() const override { return serial_; }

    // The threads alive now (busy or idle).
    std::size_t threadCount() const;

private:
    void workerLoop(std::uint64_t id);
    void joinRetired(std::unique_lock<std::mutex>& lock);

    const std::string name_;
    const bool serial_;
    const std::size_t maxThreads_;
    const std::chrono::milliseconds idleTimeout_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    std::map<std::uint64_t, std::thread> threads_;
    std::vector<std::thread> retired_; // ended on their own, to be joined
    std::size_t idle_ = 0;
    std::uint64_t nextId_ = 1;
    bool stopping_ = false;
};

} // namespace velto
