#include "Index/ScanSerializer.hpp"

#include "Platform/Platform.hpp"

namespace velto {

ScanSerializer::ScanSerializer(Scan scan) : scan_(std::move(scan)) {}

ScanSerializer::~ScanSerializer() {
    if (!hasPlatform()) {
        return;
    }
    auto& executor = platform().executor();
    if (current_) {
        executor.post(std::move(current_));
    }
    for (auto& completion : waiting_) {
        if (completion) {
            executor.post(std::move(completion));
        }
    }
}

void ScanSerializer::enqueue(std::function<void()> completion) {
    waiting_.push_back(std::move(completion));
    if (!running_) {
        startNext();
    }
}

void ScanSerializer::startNext() {
    if (running_ || waiting_.empty()) {
        return;
    }
    running_ = true;
    current_ = std::move(waiting_.front());
    waiting_.pop_front();
    auto number = ++scanNumber_;
    scan_([weak = weakFactory_.getWeakPtr(), number] {
        if (auto* self = weak.get()) {
            self->finished(number);
        }
    });
}

void ScanSerializer::finished(unsigned long long scanNumber) {
    if (!running_ || scanNumber != scanNumber_) {
        return;
    }
    running_ = false;
    auto completion = std::move(current_);
    current_ = nullptr;
    auto weak = weakFactory_.getWeakPtr();
    if (completion) {
        completion();
    }
    // The completion may have destroyed the source and this serializer with it.
    if (auto* self = weak.get()) {
        self->startNext();
    }
}

} // namespace velto
