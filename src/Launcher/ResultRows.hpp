#pragma once
// The drawing rules of the launcher's result list that need no toolkit: how tall the list stands, which
// runs of a title are drawn bold, and which rows carry a Command-number hint. Any thread.

#include "Launcher/LauncherMetrics.hpp"

#include <optional>
#include <string>
#include <vector>

namespace velto {

class ResultRows {
public:
    // One stretch of a title in one weight.
    struct Run {
        std::string text;
        bool bold = false;
        bool operator==(const Run&) const = default;
    };

    // All rows, the 2-point gaps between them and the padding above and below, but never more than eight
    // and a half rows, so a longer list shows it scrolls.
    static double listHeight(const LauncherMetrics& metrics, int count);

    // The title cut into runs of matched (bold) and unmatched characters, counting characters as the
    // ranking does (user-perceived characters from 0). Positions past the end mark nothing. No matches
    // give one plain run; an empty title gives none.
    static std::vector<Run> titleRuns(const std::string& title, const std::vector<int>& matches);

    // "⌘1" to "⌘9" on the first nine rows, none below.
    static std::optional<std::string> commandHint(int index);

    // The runs cut to fit `width` by dropping characters from the middle in favour of "…", keeping the
    // weight of each kept character; `measure` gives the drawn width of a text in a weight. Runs that fit
    // come back as they are.
    template <class Measure>
    static std::vector<Run> elideMiddle(const std::vector<Run>& runs, double width, Measure measure);

private:
    struct Piece {
        std::string text;
        bool bold;
    };
    static std::vector<Piece> pieces(const std::vector<Run>& runs);
    static std::vector<Run> joined(const std::vector<Piece>& pieces);
};

template <class Measure>
std::vector<ResultRows::Run> ResultRows::elideMiddle(const std::vector<Run>& runs, double width,
                                                     Measure measure) {
    auto widthOf = [&](const std::vector<Run>& list) {
        double sum = 0;
        for (const auto& run : list) {
            sum += measure(run.text, run.bold);
        }
        return sum;
    };
    if (widthOf(runs) <= width) {
        return runs;
    }
    const std::vector<Piece> all = pieces(runs);
    const std::string ellipsis = "\u2026";
    // Keep `keep` characters, the larger half at the front, the fewest dropped that fit.
    for (std::size_t keep = all.size(); keep-- > 0;) {
        std::size_t front = (keep + 1) / 2;
        std::size_t back = keep - front;
        std::vector<Piece> kept(all.begin(), all.begin() + long(front));
        bool boldEllipsis = front > 0 && kept.back().bold && back > 0 && all[all.size() - back].bold;
        kept.push_back({ellipsis, boldEllipsis});
        kept.insert(kept.end(), all.end() - long(back), all.end());
        std::vector<Run> candidate = joined(kept);
        if (widthOf(candidate) <= width || keep == 0) {
            return candidate;
        }
    }
    return {{ellipsis, false}};
}

} // namespace velto
