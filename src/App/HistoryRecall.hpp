#pragma once
// Stepping back and forth through earlier queries while the launcher is open: the cursor into the history
// (0 is the newest entry; none while not stepping) and the draft, the text typed before the first step.
// It decides what each step shows; the controller puts that in the query.
//
// Main thread only. Owned by the controller; reads the query history it is given, which outlives it.

#include "Base/SequenceChecker.hpp"
#include "Search/QueryHistory.hpp"

#include <functional>
#include <optional>
#include <string>

namespace velto {

class HistoryRecall final {
public:
    // What a step shows and where the cursor then stands.
    struct Step {
        std::string text;
        std::optional<int> cursor;
        bool operator==(const Step&) const = default;
    };

    explicit HistoryRecall(const QueryHistory& history) : history_(history) {}
    HistoryRecall(const HistoryRecall&) = delete;
    HistoryRecall& operator=(const HistoryRecall&) = delete;

    // The next older entry, saving typed as the draft when stepping starts; none past the oldest entry.
    std::optional<Step> older(const std::string& typed);
    // The next newer entry, or the draft with no cursor from the newest one; none while not stepping. The
    // history may have shrunk since the last step: the cursor is checked against it as it is now.
    std::optional<Step> newer() const;
    // Shows the step through setQuery (whose rule keeps the cursor while a recall is under way), then moves
    // the cursor.
    void recall(const Step& step, const std::function<void(const std::string&)>& setQuery);
    // A change of the query that is no recall ends the stepping.
    void queryChanged();
    // The launcher hid: no stepping, no draft.
    void reset();

    std::optional<int> cursor() const { return cursor_; }
    const std::string& draft() const { return draft_; }

private:
    const QueryHistory& history_;
    std::optional<int> cursor_;
    std::string draft_;
    bool isRecalling_ = false;
    SequenceChecker sequence_;
};

} // namespace velto
