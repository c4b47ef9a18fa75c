#include "Launcher/ResultRows.hpp"

#include "Base/Text.hpp"

#include <algorithm>
#include <set>

namespace velto {

double ResultRows::listHeight(const LauncherMetrics& metrics, int count) {
    const double n = std::max(count, 0);
    const double h = metrics.rowHeight();
    return std::min(8.5 * h, n * h + 2 * std::max(n - 1, 0.0) + 2 * metrics.spacing());
}

std::vector<ResultRows::Run> ResultRows::titleRuns(const std::string& title,
                                                   const std::vector<int>& matches) {
    if (title.empty()) {
        return {};
    }
    if (matches.empty()) {
        return {{title, false}};
    }
    const std::set<int> marked(matches.begin(), matches.end());
    std::vector<Piece> list;
    int index = 0;
    for (const auto& range : Text::characterRanges(title)) {
        list.push_back({title.substr(range.offset, range.length), marked.count(index) > 0});
        ++index;
    }
    return joined(list);
}

std::optional<std::string> ResultRows::commandHint(int index) {
    if (index < 0 || index > 8) {
        return std::nullopt;
    }
    return "\u2318" + std::to_string(index + 1);
}

std::vector<ResultRows::Piece> ResultRows::pieces(const std::vector<Run>& runs) {
    std::vector<Piece> list;
    for (const auto& run : runs) {
        for (const auto& range : Text::characterRanges(run.text)) {
            list.push_back({run.text.substr(range.offset, range.length), run.bold});
        }
    }
    return list;
}

std::vector<ResultRows::Run> ResultRows::joined(const std::vector<Piece>& list) {
    std::vector<Run> runs;
    for (const auto& piece : list) {
        if (!runs.empty() && runs.back().bold == piece.bold) {
            runs.back().text += piece.text;
        } else {
            runs.push_back({piece.text, piece.bold});
        }
    }
    return runs;
}

} // namespace velto
