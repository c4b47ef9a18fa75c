#include "Platform/Sim/SimTaskRunner.hpp"

namespace velto {

void SimTaskRunner::postTask(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        ++posted_;
        if (!inline_) {
            queue_.push_back(std::move(work));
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

} // namespace velto
