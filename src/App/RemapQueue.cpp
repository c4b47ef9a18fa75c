#include "App/RemapQueue.hpp"

#include "Hotkey/HyperKey.hpp"
#include "Platform/Platform.hpp"

namespace velto {

RemapQueue::RemapQueue(VeltoSettings& settings, std::function<void()> afterEachJob)
    : settings_(settings), afterEachJob_(std::move(afterEachJob)) {}

void RemapQueue::apply() {
    VELTO_CHECK_SEQUENCE(sequence_);
    bool wanted = settings_.capsLockIsHyper();
    if (applied_ && *applied_ == wanted) {
        return;
    }
    applied_ = wanted;
    ++pending_;
    if (!running_) {
        runNext();
    }
}

bool RemapQueue::isBusy() const {
    VELTO_CHECK_SEQUENCE(sequence_);
    return running_ || pending_ > 0;
}

void RemapQueue::runNext() {
    if (running_ || pending_ == 0) {
        return;
    }
    --pending_;
    running_ = true;
    auto weak = weakFactory_.getWeakPtr();
    platform().executor().post([weak] {
        auto self = weak.get();
        if (!self) {
            return;
        }
        self->job([weak] {
            auto self = weak.get();
            if (!self) {
                return;
            }
            self->running_ = false;
            self->runNext();
        });
    });
}

void RemapQueue::job(std::function<void()> done) {
    auto weak = weakFactory_.getWeakPtr();
    auto finish = [weak, done = std::move(done)] {
        if (auto self = weak.get(); self && self->afterEachJob_) {
            self->afterEachJob_();
        }
        done();
    };
    // Decided from the setting as it stands now, not as it stood when the job was queued.
    if (settings_.capsLockIsHyper()) {
        HyperKey::enable([weak, finish](HyperKey::EnableResult result) {
            auto self = weak.get();
            // A remap this program installed stays owned when it is found in place (after a relaunch that
            // overlapped the previous instance's quit); a mapping list that could not be read changes
            // nothing.
            if (self && result != HyperKey::EnableResult::unreadable) {
                bool owned =
                    result == HyperKey::EnableResult::installed ||
                    (result == HyperKey::EnableResult::alreadyInPlace && self->settings_.ownsHyperMapping());
                self->settings_.ownsHyperMapping.set(owned);
            }
            finish();
        });
    } else if (settings_.ownsHyperMapping()) {
        HyperKey::remove([weak, finish](HyperKey::RemoveResult result) {
            // Nothing written: the remap is still there and still ours to remove later (at quit at the
            // latest).
            auto self = weak.get();
            if (self && result == HyperKey::RemoveResult::removed) {
                self->settings_.ownsHyperMapping.set(false);
            }
            finish();
        });
    } else {
        finish();
    }
}

} // namespace velto
