#include "App/HistoryRecall.hpp"

#include <algorithm>

namespace velto {

std::optional<HistoryRecall::Step> HistoryRecall::older(const std::string& typed) {
    VELTO_CHECK_SEQUENCE(sequence_);
    int next = cursor_ ? *cursor_ + 1 : 0;
    const auto& entries = history_.entries();
    if (next < 0 || next >= static_cast<int>(entries.size())) {
        return std::nullopt;
    }
    if (!cursor_) {
        draft_ = typed;
    }
    return Step{entries[static_cast<std::size_t>(next)], next};
}

std::optional<HistoryRecall::Step> HistoryRecall::newer() const {
    VELTO_CHECK_SEQUENCE(sequence_);
    if (!cursor_) {
        return std::nullopt;
    }
    // "Forget Learned Order" clears the history while the user may be stepping through it: the next newer
    // entry is the newest one still below the cursor, and with none left the typed text comes back.
    const auto& entries = history_.entries();
    int next = std::min(*cursor_, static_cast<int>(entries.size())) - 1;
    if (next >= 0) {
        return Step{entries[static_cast<std::size_t>(next)], next};
    }
    return Step{draft_, std::nullopt};
}

void HistoryRecall::recall(const Step& step, const std::function<void(const std::string&)>& setQuery) {
    VELTO_CHECK_SEQUENCE(sequence_);
    isRecalling_ = true;
    setQuery(step.text);
    isRecalling_ = false;
    cursor_ = step.cursor;
}

void HistoryRecall::queryChanged() {
    VELTO_CHECK_SEQUENCE(sequence_);
    if (!isRecalling_) {
        cursor_.reset();
    }
}

void HistoryRecall::reset() {
    VELTO_CHECK_SEQUENCE(sequence_);
    cursor_.reset();
    draft_.clear();
}

} // namespace velto
