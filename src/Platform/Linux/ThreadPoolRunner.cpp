#include "Platform/Linux/ThreadPoolRunner.hpp"

#include <algorithm>
#include <system_error>

namespace velto {

ThreadPoolRunner::ThreadPoolRunner(std::string name, bool serial, std::size_t maxThreads,
                                   std::chrono::milliseconds idleTimeout)
    : name_(std::move(name)), serial_(serial), maxThreads_(serial ? 1 : std::max<std::size_t>(maxThreads, 1)),
      idleTimeout_(idleTimeout) {}

ThreadPoolRunner::~ThreadPoolRunner() {
    std::deque<std::function<void()>> dropped;
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(queue_);
        for (auto& [id, thread] : threads_) {
            threads.push_back(std::move(thread));
        }
        threads_.clear();
        for (auto& thread : retired_) {
            threads.push_back(std::move(thread));
        }
        retired_.clear();
    }
    wake_.notify_all();
    for (auto& thread : threads) {
        thread.join();
    }
    // The dropped tasks' captures are released here, off the lock and after the workers are gone.
}

void ThreadPoolRunner::postTask(std::function<void()> work) {
    std::unique_lock lock(mutex_);
    if (stopping_) {
        return;
    }
    queue_.push_back(std::move(work));
    joinRetired(lock);
    // Tasks waiting beyond the idle threads that will pick them up need a thread of their own.
    if (queue_.size() > idle_ && threads_.size() < maxThreads_) {
        auto id = nextId_++;
        // Made under the lock: the new worker waits for it before it looks at anything, by which time it is
        // in the table it will retire itself from.
        try {
            threads_.emplace(id, std::thread([this, id] { workerLoop(id); }));
        } catch (const std::system_error&) {
            // Out of threads: the task waits in the queue for one of the runner's threads (or the next post,
            // which tries again).
        }
    }
    lock.unlock();
    wake_.notify_one();
}

std::size_t ThreadPoolRunner::threadCount() const {
    std::lock_guard lock(mutex_);
    return threads_.size();
}

void ThreadPoolRunner::joinRetired(std::unique_lock<std::mutex>& lock) {
    if (retired_.empty()) {
        return;
    }
    std::vector<std::thread> done;
    done.swap(retired_);
    lock.unlock();
    // Each of these has left the lock for good and is returning.
    for (auto& thread : done) {
        thread.join();
    }
    lock.lock();
}

void ThreadPoolRunner::workerLoop(std::uint64_t id) {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopping_) {
            return;
        }
        if (!queue_.empty()) {
            auto task = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            task();
            task = nullptr; // its captures go before the lock is taken again
            lock.lock();
            continue;
        }
        ++idle_;
        bool woken = wake_.wait_for(lock, idleTimeout_, [this] { return stopping_ || !queue_.empty(); });
        --idle_;
        if (!woken) {
            auto self = threads_.find(id);
            if (self != threads_.end()) {
                retired_.push_back(std::move(self->second));
                threads_.erase(self);
            }
            return;
        }
    }
}

} // namespace velto
