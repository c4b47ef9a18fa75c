#pragma once
// The ranking written the plain way: whole characters as strings, tables of doubles with minus infinity,
// every comparison through Text. The fast matcher and engine must give exactly what this gives.

#include "Base/Text.hpp"
#include "Model/LaunchItem.hpp"
#include "Platform/Platform.hpp"
#include "Search/UsageStore.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace velto::reference {

struct Match {
    double score = 0;
    std::vector<int> positions;
};

inline constexpr double minusInfinity = -std::numeric_limits<double>::infinity();

inline bool equalCharacters(const std::string& a, const std::string& b) {
    return Text::canonicallyEqual(a, b);
}

inline bool isSeparator(const std::string& character) {
    for (const char* separator :
         {" ", "-", "_", ".", "/", "\\", "(", ")", "[", "]", ":", ",", "+", "&", "'"}) {
        if (equalCharacters(character, separator)) {
            return true;
        }
    }
    return false;
}

inline std::vector<double> boundaryBonuses(const std::vector<std::string>& characters) {
    std::vector<double> bonuses(characters.size(), 0);
    for (std::size_t k = 0; k < characters.size(); ++k) {
        if (k == 0) {
            bonuses[k] = 12;
            continue;
        }
        const std::string& previous = characters[k - 1];
        const std::string& current = characters[k];
        if (isSeparator(previous)) {
            bonuses[k] = 10;
        } else if (Text::isLowercase(previous) && Text::isUppercase(current)) {
            bonuses[k] = 8;
        } else if ((Text::isNumber(previous) && Text::isLetter(current)) ||
                   (Text::isLetter(previous) && Text::isNumber(current))) {
            bonuses[k] = 6;
        }
    }
    return bonuses;
}

inline bool isSubsequence(const std::vector<std::string>& query, const std::vector<std::string>& candidate) {
    std::size_t i = 0;
    for (const auto& character : candidate) {
        if (i < query.size() && equalCharacters(character, query[i])) {
            ++i;
        }
        if (i == query.size()) {
            return true;
        }
    }
    return false;
}

inline std::optional<Match> match(const std::vector<std::string>& q, const std::string& candidate) {
    const int n = static_cast<int>(q.size());
    if (n == 0) {
        return Match{};
    }
    const std::vector<std::string> c = Text::characters(Text::lowercased(candidate));
    const std::vector<double> originalBonuses = boundaryBonuses(Text::characters(candidate));
    const int m = static_cast<int>(c.size());
    if (m < n || !isSubsequence(q, c)) {
        return std::nullopt;
    }
    const auto b = [&](int j) {
        return j < static_cast<int>(originalBonuses.size()) ? originalBonuses[static_cast<std::size_t>(j)]
                                                            : 0.0;
    };
    std::vector<double> D(static_cast<std::size_t>(n * m), minusInfinity);
    std::vector<double> M(static_cast<std::size_t>(n * m), minusInfinity);
    const auto at = [m](int i, int j) { return static_cast<std::size_t>(i * m + j); };
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < m; ++j) {
            double d = minusInfinity;
            if (!equalCharacters(q[static_cast<std::size_t>(i)], c[static_cast<std::size_t>(j)])) {
                d = minusInfinity;
            } else if (i == 0) {
                d = b(j) + 16 - j;
            } else if (j == 0) {
                d = minusInfinity;
            } else {
                const double carried = M[at(i - 1, j - 1)];
                const double diagonal = D[at(i - 1, j - 1)];
                if (std::isfinite(carried)) {
                    d = std::max(d, carried + 16 + b(j));
                }
                if (std::isfinite(diagonal)) {
                    d = std::max(d, diagonal + 16 + std::max(b(j), 8.0));
                }
            }
            D[at(i, j)] = d;
            const double left = j > 0 ? M[at(i, j - 1)] - 1 : minusInfinity;
            M[at(i, j)] = std::max(d, left);
        }
    }
    int end = -1;
    double best = minusInfinity;
    for (int j = 0; j < m; ++j) {
        const double d = D[at(n - 1, j)];
        if (std::isfinite(d) && d > best) {
            best = d;
            end = j;
        }
    }
    if (end < 0) {
        return std::nullopt;
    }
    std::vector<int> positions(static_cast<std::size_t>(n), 0);
    positions[static_cast<std::size_t>(n - 1)] = end;
    for (int i = n - 1; i >= 1; --i) {
        const int j = positions[static_cast<std::size_t>(i)];
        int chosen = -1;
        double chosenValue = minusInfinity;
        for (int k = 0; k < j; ++k) {
            const double d = D[at(i - 1, k)];
            if (!std::isfinite(d)) {
                continue;
            }
            const double value = k == j - 1 ? d + 16 + std::max(b(j), 8.0) : d - (j - k - 1) + 16 + b(j);
            if (chosen < 0 || value > chosenValue) {
                chosen = k;
                chosenValue = value;
            }
        }
        if (chosen < 0) {
            break;
        }
        positions[static_cast<std::size_t>(i - 1)] = chosen;
    }
    return Match{best - 0.35 * (m - n) - 0.5 * positions[0], positions};
}

inline int kindRank(LaunchItem::Kind kind) {
    using K = LaunchItem::Kind;
    switch (kind) {
    case K::calculation:
    case K::bang:
        return 3;
    case K::application:
        return 2;
    case K::command:
    case K::script:
    case K::menuItem:
    case K::window:
        return 1;
    case K::url:
        return 0;
    case K::webSearch:
        return -1;
    }
    return 0;
}

struct Scored {
    double score = 0;
    std::vector<int> positions;
};

inline std::optional<Scored> score(const LaunchItem& item, const std::vector<std::string>& needle,
                                   bool allowingCombined) {
    double best = minusInfinity;
    std::vector<int> positions;
    bool matched = false;
    if (auto title = match(needle, item.title)) {
        best = title->score;
        positions = title->positions;
        matched = true;
    }
    for (const auto& keyword : item.keywords) {
        const auto folded = Text::characters(Text::removingWhitespace(Text::lowercased(keyword)));
        bool equal = folded.size() == needle.size();
        for (std::size_t i = 0; equal && i < folded.size(); ++i) {
            equal = equalCharacters(folded[i], needle[i]);
        }
        if (equal) {
            return Scored{200, {}};
        }
        if (auto keywordMatch = match(needle, keyword)) {
            if (keywordMatch->score * 0.55 > best) {
                best = keywordMatch->score * 0.55;
                positions.clear();
                matched = true;
            }
        }
    }
    if (!matched && allowingCombined) {
        std::vector<std::string> pieces{item.title};
        pieces.insert(pieces.end(), item.keywords.begin(), item.keywords.end());
        if (auto joined = match(needle, Text::join(pieces, " "))) {
            return Scored{joined->score * 0.55, {}};
        }
    }
    if (!matched) {
        return std::nullopt;
    }
    return Scored{best, positions};
}

inline std::vector<SearchResult> results(const std::string& query, const std::vector<LaunchItem>& catalogue,
                                         const std::vector<LaunchItem>& quickActions, const UsageStore& usage,
                                         int limit) {
    const auto cut = static_cast<std::size_t>(std::max(limit, 0));
    const std::string trimmed = Text::trimSpaces(query);
    std::vector<SearchResult> rows;
    if (trimmed.empty()) {
        for (const auto& item : catalogue) {
            const double boost = usage.boost(item.id, "");
            if (boost > 0) {
                rows.push_back(SearchResult{item, boost, {}});
            }
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [](const SearchResult& a, const SearchResult& b) { return a.score > b.score; });
        rows.resize(std::min(rows.size(), cut));
        return rows;
    }
    const auto needle = Text::characters(Text::removingWhitespace(Text::lowercased(trimmed)));
    const bool allowingCombined = Text::containsWhitespace(trimmed);
    for (const auto& item : catalogue) {
        if (auto scored = score(item, needle, allowingCombined)) {
            rows.push_back(
                SearchResult{item, scored->score + usage.boost(item.id, trimmed), scored->positions});
        }
    }
    const std::string locale = platform().locale().current().localeIdentifier;
    std::stable_sort(rows.begin(), rows.end(), [&](const SearchResult& a, const SearchResult& b) {
        if (a.score != b.score) {
            return a.score > b.score;
        }
        const int rankA = kindRank(a.item.kind);
        const int rankB = kindRank(b.item.kind);
        if (rankA != rankB) {
            return rankA > rankB;
        }
        return Text::localizedCaseInsensitiveLess(a.item.title, b.item.title, locale);
    });
    rows.resize(std::min(rows.size(), cut));
    for (const auto& action : quickActions) {
        switch (action.kind) {
        case LaunchItem::Kind::calculation:
        case LaunchItem::Kind::bang:
        case LaunchItem::Kind::script:
            rows.insert(rows.begin(), SearchResult{action, std::numeric_limits<double>::infinity(), {}});
            break;
        case LaunchItem::Kind::url:
            rows.insert(rows.begin() + (rows.empty() ? 0 : 1), SearchResult{action, 0, {}});
            break;
        default:
            rows.push_back(SearchResult{action, 0, {}});
        }
    }
    return rows;
}

} // namespace velto::reference
