#include "Base/Executor.hpp"

namespace velto {

void TaskHandle::cancel() {
    if (state_) {
        state_->cancelled = true;
    }
}

bool TaskHandle::isPending() const {
    return state_ && !state_->cancelled && !state_->finished;
}

} // namespace velto
