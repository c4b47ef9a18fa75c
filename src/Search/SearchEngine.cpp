#include "Search/SearchEngine.hpp"

#include "Base/Text.hpp"
#include "Platform/Platform.hpp"
#include "Search/FuzzyMatcher.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace velto::SearchEngine {

namespace {

using FuzzyMatcher::PreparedQuery;
using FuzzyMatcher::PreparedText;

// --- Prepared catalogue texts --------------------------------------------------------------------------

struct PreparedKeyword {
    PreparedText text;
    PreparedQuery folded; // lowercased, without whitespace: compared with the needle as a whole
};

struct PreparedItem {
    bool ready = false;
    // Every character bit of the title and the keywords: a needle with a bit outside it matches neither.
    std::uint64_t presence = 0;
    std::string title;
    std::vector<std::string> keywords;
    PreparedText titleText;
    std::vector<PreparedKeyword> keywordTexts;
    bool combinedReady = false;
    PreparedText combined; // title and keywords joined by spaces, made when first needed
};

// One per catalogue seen lately (the ordinary one, the glyphs), told apart by size and first and last id.
// The key only picks the cache; every entry is still checked against its item's texts.
struct CatalogueCache {
    std::size_t size = 0;
    std::string firstID;
    std::string lastID;
    std::uint64_t lastUse = 0;
    std::vector<PreparedItem> items;
};

constexpr std::size_t keptCatalogues = 4;

CatalogueCache& cacheFor(const std::vector<LaunchItem>& catalogue) {
    thread_local std::array<CatalogueCache, keptCatalogues> caches;
    thread_local std::uint64_t uses = 0;
    ++uses;
    const std::string& firstID = catalogue.front().id;
    const std::string& lastID = catalogue.back().id;
    CatalogueCache* oldest = &caches[0];
    for (auto& cache : caches) {
        if (cache.lastUse != 0 && cache.size == catalogue.size() && cache.firstID == firstID &&
            cache.lastID == lastID) {
            cache.lastUse = uses;
            return cache;
        }
        if (cache.lastUse < oldest->lastUse) {
            oldest = &cache;
        }
    }
    oldest->size = catalogue.size();
    oldest->firstID = firstID;
    oldest->lastID = lastID;
    oldest->lastUse = uses;
    oldest->items.resize(catalogue.size());
    return *oldest;
}

PreparedItem& preparedItem(CatalogueCache& cache, std::size_t index, const LaunchItem& item) {
    PreparedItem& entry = cache.items[index];
    if (entry.ready && entry.title == item.title && entry.keywords == item.keywords) {
        return entry;
    }
    entry.title = item.title;
    entry.keywords = item.keywords;
    FuzzyMatcher::prepare(entry.title, entry.titleText);
    entry.keywordTexts.resize(entry.keywords.size());
    for (std::size_t k = 0; k < entry.keywords.size(); ++k) {
        FuzzyMatcher::prepare(entry.keywords[k], entry.keywordTexts[k].text);
        entry.keywordTexts[k].folded =
            FuzzyMatcher::prepareQuery(Text::removingWhitespace(Text::lowercased(entry.keywords[k])));
    }
    entry.presence = entry.titleText.presence;
    for (const auto& keyword : entry.keywordTexts) {
        entry.presence |= keyword.text.presence;
    }
    entry.combinedReady = false;
    entry.ready = true;
    return entry;
}

const PreparedText& combinedText(PreparedItem& entry) {
    if (!entry.combinedReady) {
        std::vector<std::string> pieces;
        pieces.reserve(entry.keywords.size() + 1);
        pieces.push_back(entry.title);
        pieces.insert(pieces.end(), entry.keywords.begin(), entry.keywords.end());
        FuzzyMatcher::prepare(Text::join(pieces, " "), entry.combined);
        entry.combinedReady = true;
    }
    return entry.combined;
}

// --- Scoring -------------------------------------------------------------------------------------------

struct Scored {
    double score = 0;
    bool onTitle = false; // the positions in `titlePositions` are the row's highlights
};

std::optional<Scored> score(PreparedItem& entry, const PreparedQuery& needle, bool allowingCombined,
                            std::vector<int>& titlePositions, std::vector<int>& scratch) {
    double best = FuzzyMatcher::unmatched;
    bool matched = false;
    bool onTitle = false;
    const bool mayMatch = (needle.presence & ~entry.presence) == 0;
    if (mayMatch) {
        if (const auto title = FuzzyMatcher::match(needle, entry.titleText, titlePositions)) {
            best = *title;
            matched = true;
            onTitle = true;
        }
    }
    for (const auto& keyword : entry.keywordTexts) {
        if (keyword.folded.size() == needle.size() && FuzzyMatcher::sameCharacters(keyword.folded, needle)) {
            // A keyword typed out in full wins whatever the title scored.
            return Scored{200, false};
        }
        if (!mayMatch) {
            continue;
        }
        if (const auto keywordScore = FuzzyMatcher::match(needle, keyword.text, scratch)) {
            const double value = *keywordScore * 0.55;
            if (value > best) {
                best = value;
                matched = true;
                onTitle = false;
            }
        }
    }
    // Joined with no keywords, the text is the title, which did not match.
    if (!matched && allowingCombined && !entry.keywords.empty()) {
        if (const auto joined = FuzzyMatcher::match(needle, combinedText(entry), scratch)) {
            best = *joined * 0.55;
            matched = true;
        }
    }
    if (!matched) {
        return std::nullopt;
    }
    return Scored{best, onTitle};
}

// --- Ordering ------------------------------------------------------------------------------------------

struct Hit {
    double score;
    int rank;
    std::uint32_t index; // in the catalogue
    std::uint32_t positionsStart;
    std::uint32_t positionsCount;
};

// A usage boost that is not a finite number counts as none: the sort needs finite keys to be an order.
double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0.0;
}

bool ranksHigher(const Hit& a, const Hit& b) {
    return a.score > b.score || (a.score == b.score && a.rank > b.rank);
}

bool sameRanking(const Hit& a, const Hit& b) {
    return a.score == b.score && a.rank == b.rank;
}

class Ordering {
public:
    explicit Ordering(const std::vector<LaunchItem>& catalogue) : catalogue_(catalogue) {}

    // Equal scores and ranks: titles in the user's locale, ignoring case, then catalogue order.
    bool tieBefore(const Hit& a, const Hit& b) {
        const int order = Text::localizedCaseInsensitiveCompare(catalogue_[a.index].title,
                                                                catalogue_[b.index].title, locale());
        if (order != 0) {
            return order < 0;
        }
        return a.index < b.index;
    }

    // The order of a stable sort by score, rank and title, in three passes so that the titles (the costly
    // key) are compared only among equals.
    void sort(std::vector<Hit>::iterator begin, std::vector<Hit>::iterator end) {
        std::sort(begin, end, [](const Hit& a, const Hit& b) {
            if (ranksHigher(a, b)) {
                return true;
            }
            if (ranksHigher(b, a)) {
                return false;
            }
            return a.index < b.index;
        });
        for (auto run = begin; run != end;) {
            auto runEnd = std::next(run);
            while (runEnd != end && sameRanking(*run, *runEnd)) {
                ++runEnd;
            }
            if (std::distance(run, runEnd) > 1) {
                std::sort(run, runEnd, [this](const Hit& a, const Hit& b) { return tieBefore(a, b); });
            }
            run = runEnd;
        }
    }

    // Leaves the first `count` hits of the order in front, sorted.
    void selectFirst(std::vector<Hit>& hits, std::size_t count) {
        if (count == 0) {
            hits.clear();
            return;
        }
        if (count < hits.size()) {
            // The hit at the cut gives the score and rank of the last row; all better ones are in, and of
            // those equal to it the titles choose.
            std::nth_element(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(count - 1), hits.end(),
                             ranksHigher);
            const Hit boundary = hits[count - 1];
            const auto equalsBegin = std::partition(hits.begin(), hits.end(),
                                                    [&](const Hit& h) { return ranksHigher(h, boundary); });
            const auto equalsEnd = std::partition(equalsBegin, hits.end(),
                                                  [&](const Hit& h) { return sameRanking(h, boundary); });
            const auto wanted = static_cast<std::ptrdiff_t>(count) - std::distance(hits.begin(), equalsBegin);
            if (wanted < std::distance(equalsBegin, equalsEnd)) {
                std::partial_sort(equalsBegin, equalsBegin + wanted, equalsEnd,
                                  [this](const Hit& a, const Hit& b) { return tieBefore(a, b); });
            }
            hits.resize(count);
        }
        sort(hits.begin(), hits.end());
    }

private:
    const std::string& locale() {
        if (!locale_) {
            locale_ = hasPlatform() ? platform().locale().current().localeIdentifier : std::string();
        }
        return *locale_;
    }

    const std::vector<LaunchItem>& catalogue_;
    std::optional<std::string> locale_;
};

struct Buffers {
    std::vector<Hit> hits;
    std::vector<int> positions; // the title positions of every hit, one after another
    std::vector<int> titlePositions;
    std::vector<int> scratch;
};

Buffers& buffers() {
    thread_local Buffers b;
    return b;
}

std::vector<SearchResult> recentlyUsed(const std::vector<LaunchItem>& catalogue, const UsageStore& usage,
                                       std::size_t limit) {
    if (limit == 0 || usage.records().empty()) {
        return {};
    }
    std::vector<Hit> hits;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const double boost = finiteOrZero(usage.boost(catalogue[i].id, ""));
        if (boost > 0) {
            hits.push_back(Hit{boost, 0, static_cast<std::uint32_t>(i), 0, 0});
        }
    }
    const std::size_t count = std::min(limit, hits.size());
    // Equal scores keep catalogue order, as a stable sort would.
    std::partial_sort(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(count), hits.end(),
                      [](const Hit& a, const Hit& b) {
                          return a.score > b.score || (a.score == b.score && a.index < b.index);
                      });
    std::vector<SearchResult> results;
    results.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        results.push_back(SearchResult{catalogue[hits[i].index], hits[i].score, {}});
    }
    return results;
}

} // namespace

int kindRank(LaunchItem::Kind kind) {
    switch (kind) {
    case LaunchItem::Kind::calculation:
    case LaunchItem::Kind::bang:
        return 3;
    case LaunchItem::Kind::application:
        return 2;
    case LaunchItem::Kind::command:
    case LaunchItem::Kind::script:
    case LaunchItem::Kind::menuItem:
    case LaunchItem::Kind::window:
        return 1;
    case LaunchItem::Kind::url:
        return 0;
    case LaunchItem::Kind::webSearch:
        return -1;
    }
    return 0;
}

std::vector<SearchResult> results(std::string_view query, const std::vector<LaunchItem>& catalogue,
                                  const std::vector<LaunchItem>& quickActions, const UsageStore& usage,
                                  int limit) {
    const std::size_t cut = limit > 0 ? static_cast<std::size_t>(limit) : 0;
    const std::string trimmed = Text::trimSpaces(query);
    if (trimmed.empty()) {
        return recentlyUsed(catalogue, usage, cut);
    }
    const PreparedQuery needle =
        FuzzyMatcher::prepareQuery(Text::removingWhitespace(Text::lowercased(trimmed)));
    const bool allowingCombined = Text::containsWhitespace(trimmed);

    Buffers& b = buffers();
    b.hits.clear();
    b.positions.clear();
    if (cut > 0 && !catalogue.empty()) {
        CatalogueCache& cache = cacheFor(catalogue);
        for (std::size_t i = 0; i < catalogue.size(); ++i) {
            const LaunchItem& item = catalogue[i];
            PreparedItem& entry = preparedItem(cache, i, item);
            const auto scored = score(entry, needle, allowingCombined, b.titlePositions, b.scratch);
            if (!scored) {
                continue;
            }
            const double total = scored->score + finiteOrZero(usage.boost(item.id, trimmed));
            Hit hit{std::isfinite(total) ? total : scored->score, kindRank(item.kind),
                    static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(b.positions.size()), 0};
            if (scored->onTitle) {
                b.positions.insert(b.positions.end(), b.titlePositions.begin(), b.titlePositions.end());
                hit.positionsCount = static_cast<std::uint32_t>(b.titlePositions.size());
            }
            b.hits.push_back(hit);
        }
    }

    Ordering ordering(catalogue);
    ordering.selectFirst(b.hits, std::min(cut, b.hits.size()));

    std::vector<SearchResult> rows;
    rows.reserve(b.hits.size() + quickActions.size());
    for (const Hit& hit : b.hits) {
        const auto start = b.positions.begin() + hit.positionsStart;
        rows.push_back(SearchResult{catalogue[hit.index], hit.score,
                                    std::vector<int>(start, start + hit.positionsCount)});
    }

    constexpr double onTop = std::numeric_limits<double>::infinity();
    for (const LaunchItem& action : quickActions) {
        switch (action.kind) {
        case LaunchItem::Kind::calculation:
        case LaunchItem::Kind::bang:
        case LaunchItem::Kind::script:
            rows.insert(rows.begin(), SearchResult{action, onTop, {}});
            break;
        case LaunchItem::Kind::url:
            rows.insert(rows.begin() + (rows.empty() ? 0 : 1), SearchResult{action, 0, {}});
            break;
        default:
            rows.push_back(SearchResult{action, 0, {}});
            break;
        }
    }
    return rows;
}

} // namespace velto::SearchEngine
