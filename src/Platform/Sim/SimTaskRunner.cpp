#include "Platform/Sim/SimTaskRunner.hpp"

#include <thread>
#include <vector>

namespace velto {

void SimTaskRunner::postTask(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        ++posted_;
        if (!inline_) {
            queue_.push_back(std::move(work));
            wake_.notify_one();
            return;
        }
    }
    work();
}

std::size_t SimTaskRunner::pendingCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

bool SimTaskRunner::runTask(std::size_t index) {
    std::function<void()> work;
    {
        std::lock_guard lock(mutex_);
        if (index >= queue_.size()) {
            return false;
        }
        work = std::move(queue_[index]);
        queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(index));
    }
    work();
    return true;
}

std::size_t SimTaskRunner::runAll() {
    std::size_t count = 0;
    while (runTask(0)) {
        ++count;
    }
    return count;
}

void SimTaskRunner::runAllConcurrently(int threads) {
    int running = 0;
    auto drain = [this, &running] {
        std::unique_lock lock(mutex_);
        for (;;) {
            // A running task may still post more.
            wake_.wait(lock, [&] { return !queue_.empty() || running == 0; });
            if (queue_.empty()) {
                return;
            }
            auto work = std::move(queue_.front());
            queue_.pop_front();
            ++running;
            lock.unlock();
            work();
            lock.lock();
            if (--running == 0) {
                wake_.notify_all();
            }
        }
    };
    std::vector<std::thread> workers;
    for (int i = 1; i < threads; ++i) {
        workers.emplace_back(drain);
    }
    drain();
    for (auto& worker : workers) {
        worker.join();
    }
}

} // namespace velto
