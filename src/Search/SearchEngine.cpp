#include "Search/SearchEngine.hpp"

#include "Base/Text.hpp"
#include "Platform/Platform.hpp"
#include "Search/FuzzyMatcher.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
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
    PreparedText titleText;
    std::vector<PreparedKeyword> keywordTexts;
    PreparedText combined; // title and keywords joined by spaces; empty without keywords
};

// Never a character's key: the first key of an empty title.
constexpr std::uint32_t noKey = 0xFFFF'FFFFu;

// What a keystroke reads of every item before it reads the item's texts, if it reads them at all.
struct ItemSummary {
    // Every character bit of the title and keywords: a needle with a bit outside it matches none of them.
    std::uint64_t presence = 0;
    // The bits of the title's and the keyword texts' own characters (not their folded forms): a needle with
    // a bit outside them matches no text and can only be a keyword typed out in full.
    std::uint64_t textPresence = 0;
    std::uint64_t titlePresence = 0;
    // One bit per keyword, picked by its folded characters (`typedOutBit`): a needle whose bit is clear
    // is not a keyword typed out in full. Not 0 exactly when there are keywords.
    std::uint64_t typedOut = 0;
    std::uint32_t titleLength = 0;
    std::uint32_t shortestKeyword = 0;   // 0 without keywords
    std::uint32_t combinedLength = 0;    // 0 without keywords
    std::uint32_t titleFirstKey = noKey; // the key of the title's first character
    std::uint64_t idHash = 0;            // tells the ranking which items may have learned usage
};

std::uint64_t idHash(std::string_view id) {
    std::uint64_t hash = 0xcbf29ce484222325ull; // FNV-1a
    for (const char c : id) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    }
    return hash;
}

// The same bit for the same characters: a hash of the keys, every multi-scalar character counted alike
// (those are numbered per text, so two texts may number the same one differently).
std::uint64_t typedOutBit(const PreparedQuery& folded) {
    std::uint64_t hash = 0xcbf29ce484222325ull; // FNV-1a
    for (const std::uint32_t key : folded.keys) {
        hash = (hash ^ std::min(key, FuzzyMatcher::clusterKey)) * 0x100000001b3ull;
    }
    hash = (hash ^ folded.keys.size()) * 0x100000001b3ull;
    return std::uint64_t{1} << (hash >> 58);
}

void prepareItem(const LaunchItem& item, PreparedItem& entry, ItemSummary& summary) {
    FuzzyMatcher::prepare(item.title, entry.titleText);
    entry.keywordTexts.resize(item.keywords.size());
    summary = ItemSummary{};
    summary.presence = entry.titleText.presence;
    summary.textPresence = entry.titleText.presence;
    summary.titlePresence = entry.titleText.presence;
    summary.titleFirstKey = entry.titleText.size() == 0 ? noKey : entry.titleText.keys()[0];
    summary.titleLength = static_cast<std::uint32_t>(entry.titleText.size());
    summary.idHash = idHash(item.id);
    for (std::size_t k = 0; k < item.keywords.size(); ++k) {
        PreparedKeyword& keyword = entry.keywordTexts[k];
        FuzzyMatcher::prepare(item.keywords[k], keyword.text);
        keyword.folded =
            FuzzyMatcher::prepareQuery(Text::removingWhitespace(Text::lowercased(item.keywords[k])));
        // A keyword typed out in full scores whatever its text holds, so its own characters count too.
        summary.presence |= keyword.text.presence | keyword.folded.presence;
        summary.textPresence |= keyword.text.presence;
        summary.typedOut |= typedOutBit(keyword.folded);
        const auto length = static_cast<std::uint32_t>(keyword.text.size());
        summary.shortestKeyword = k == 0 ? length : std::min(summary.shortestKeyword, length);
    }
    if (item.keywords.empty()) {
        FuzzyMatcher::prepare("", entry.combined);
    } else {
        std::string joined = item.title;
        for (const auto& keyword : item.keywords) {
            joined += ' ';
            joined += keyword;
        }
        FuzzyMatcher::prepare(joined, entry.combined);
        summary.combinedLength = static_cast<std::uint32_t>(entry.combined.size());
    }
}

} // namespace

// The items, and apart from them their summaries in one dense array, scanned first: most items are ruled
// out by their summary alone.
struct PreparedCatalogue::Part {
    std::vector<ItemSummary> summaries;
    std::vector<PreparedItem> items;
};

struct PreparedCatalogueAccess {
    static PreparedCatalogue wrapping(std::shared_ptr<const PreparedCatalogue::Part> part) {
        PreparedCatalogue catalogue;
        catalogue.size_ = part->items.size();
        catalogue.parts_.push_back(std::move(part));
        return catalogue;
    }
};

PreparedCatalogue::PreparedCatalogue(std::span<const LaunchItem> items) {
    if (items.empty()) {
        return;
    }
    auto part = std::make_shared<Part>();
    part->summaries.resize(items.size());
    part->items.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        prepareItem(items[i], part->items[i], part->summaries[i]);
    }
    size_ = items.size();
    parts_.push_back(std::move(part));
}

void PreparedCatalogue::append(const PreparedCatalogue& next) {
    parts_.insert(parts_.end(), next.parts_.begin(), next.parts_.end());
    size_ += next.size_;
}

namespace {

// For callers that pass no prepared form: one per catalogue seen lately (the ordinary one, the glyphs),
// told apart by size and first and last id. The key only picks the cache; every entry is still checked
// against its item's texts.
struct CatalogueCache {
    std::size_t size = 0;
    std::string firstID;
    std::string lastID;
    std::uint64_t lastUse = 0;
    std::vector<std::string> ids;
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> keywords;
    std::vector<bool> ready;
    std::shared_ptr<PreparedCatalogue::Part> part;
};

constexpr std::size_t keptCatalogues = 4;

CatalogueCache& cacheFor(const CatalogueView& catalogue) {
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
    const std::size_t n = catalogue.size();
    oldest->size = n;
    oldest->firstID = firstID;
    oldest->lastID = lastID;
    oldest->lastUse = uses;
    oldest->ids.resize(n);
    oldest->titles.resize(n);
    oldest->keywords.resize(n);
    oldest->ready.assign(n, false);
    // A part still shared with an earlier call's catalogue is left to it.
    if (!oldest->part || oldest->part.use_count() > 1) {
        oldest->part = std::make_shared<PreparedCatalogue::Part>();
    }
    oldest->part->summaries.resize(n);
    oldest->part->items.resize(n);
    return *oldest;
}

// One item's prepared form, made again unless it was made from the item's present texts.
void checkPrepared(CatalogueCache& cache, PreparedCatalogue::Part& part, std::size_t i,
                   const LaunchItem& item) {
    if (cache.ready[i] && cache.titles[i] == item.title && cache.keywords[i] == item.keywords &&
        cache.ids[i] == item.id) {
        return;
    }
    cache.ids[i] = item.id;
    cache.titles[i] = item.title;
    cache.keywords[i] = item.keywords;
    prepareItem(item, part.items[i], part.summaries[i]);
    cache.ready[i] = true;
}

// The catalogue's prepared form, every item checked against the texts it was prepared from.
PreparedCatalogue checkedPreparedForm(const CatalogueView& catalogue) {
    CatalogueCache& cache = cacheFor(catalogue);
    PreparedCatalogue::Part& part = *cache.part;
    std::size_t i = 0;
    for (const auto& list : catalogue.parts()) {
        for (const LaunchItem& item : list) {
            checkPrepared(cache, part, i++, item);
        }
    }
    return PreparedCatalogueAccess::wrapping(cache.part);
}

const PreparedItem& preparedItemAt(const PreparedCatalogue& catalogue, std::size_t index) {
    for (const auto& part : catalogue.parts()) {
        if (index < part->items.size()) {
            return part->items[index];
        }
        index -= part->items.size();
    }
    return catalogue.parts().back()->items.back(); // not reached: the index is within the catalogue
}

// --- Scoring -------------------------------------------------------------------------------------------

struct Scored {
    double score = 0;
    bool onTitle = false; // the title's match positions are the row's highlights
};

// The summary is the entry's own: it says, without reading the entry's texts, whether the needle may match
// them and whether it may be a keyword typed out in full (needleBit: the needle's `typedOutBit`).
std::optional<Scored> score(const PreparedItem& entry, const ItemSummary& summary,
                            const PreparedQuery& needle, std::uint64_t needleBit, bool allowingCombined,
                            std::vector<int>& scratch) {
    double best = FuzzyMatcher::unmatched;
    bool matched = false;
    bool onTitle = false;
    const bool mayMatch = (needle.presence & ~summary.textPresence) == 0;
    const bool mayBeTypedOut = (summary.typedOut & needleBit) != 0;
    if (!mayMatch && !mayBeTypedOut) {
        return std::nullopt;
    }
    if (mayMatch) {
        if (const auto title = FuzzyMatcher::match(needle, entry.titleText, scratch)) {
            best = *title;
            matched = true;
            onTitle = true;
        }
    }
    for (const auto& keyword : entry.keywordTexts) {
        if (mayBeTypedOut && keyword.folded.size() == needle.size() &&
            FuzzyMatcher::sameCharacters(keyword.folded, needle)) {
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
    if (!matched && allowingCombined && !entry.keywordTexts.empty()) {
        if (const auto joined = FuzzyMatcher::match(needle, entry.combined, scratch)) {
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
    bool onTitle;        // the title's match positions are the row's highlights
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
    explicit Ordering(const CatalogueView& catalogue) : catalogue_(catalogue) {}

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
            locale_ = hasPlatform() ? platform().locale().localeIdentifier() : std::string();
        }
        return *locale_;
    }

    const CatalogueView& catalogue_;
    std::optional<std::string> locale_;
};

// An item left to be matched once the items with learned usage are.
struct Deferred {
    const PreparedCatalogue::Part* part;
    std::uint32_t k;     // in the part
    std::uint32_t index; // in the catalogue
};

struct Buffers {
    std::vector<Hit> hits;
    std::vector<Deferred> deferred;
    std::vector<int> scratch;
};

Buffers& buffers() {
    thread_local Buffers b;
    return b;
}

std::vector<SearchResult> recentlyUsed(const CatalogueView& catalogue, const UsageStore& usage,
                                       std::size_t limit) {
    if (limit == 0 || usage.records().empty()) {
        return {};
    }
    std::vector<Hit> hits;
    std::uint32_t i = 0;
    for (const auto& list : catalogue.parts()) {
        for (const LaunchItem& item : list) {
            const double boost = finiteOrZero(usage.boost(item.id, ""));
            if (boost > 0) {
                hits.push_back(Hit{boost, 0, i, false});
            }
            ++i;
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

namespace {

// The most a text of `length` characters can score for a needle of n > 0 characters: every character 16
// plus the largest bonus there is (12 at the start, 10 elsewhere), nothing lost to gaps or a late start,
// only the unmatched characters' cost.
double bestPossible(std::size_t n, std::uint32_t length) {
    if (length < n) {
        return FuzzyMatcher::unmatched;
    }
    return static_cast<double>(28 + 26 * (n - 1)) - 0.35 * static_cast<double>(length - n);
}

// The same for the title, which the summary knows more of: a title lacking a needle character does not
// match, and a match starting at position p > 0 gains at most 10 + 16 - p there and loses 0.5 p, 3.5 less
// than at the start. (A first needle character of several scalars is numbered apart: no tighter bound.)
double bestPossibleTitle(const ItemSummary& summary, const PreparedQuery& needle) {
    if ((needle.presence & ~summary.titlePresence) != 0) {
        return FuzzyMatcher::unmatched;
    }
    const double best = bestPossible(needle.size(), summary.titleLength);
    const std::uint32_t first = needle.keys.front();
    if (first < FuzzyMatcher::clusterKey && first != summary.titleFirstKey) {
        return best - 3.5;
    }
    return best;
}

// At least what score() gives the item, from its summary alone. The needle is not empty.
double bestPossibleScore(const ItemSummary& summary, const PreparedQuery& needle, std::uint64_t needleBit,
                         bool allowingCombined) {
    const std::size_t n = needle.size();
    double best = bestPossibleTitle(summary, needle);
    if (summary.typedOut != 0) { // it has keywords
        best = std::max(best, bestPossible(n, summary.shortestKeyword) * 0.55);
        if ((summary.typedOut & needleBit) != 0) {
            best = std::max(best, 200.0);
        }
        if (allowingCombined) {
            best = std::max(best, bestPossible(n, summary.combinedLength) * 0.55);
        }
    }
    return best;
}

// Room for the rounding of the bounds' arithmetic: scores are far apart from it.
constexpr double slack = 1.0;

// Which items may have a usage boost for the query: a filter of the hashes of the learned items' ids and
// of the id the query is bound to. Most items have none, and are not looked up in the usage store.
class LearnedUsage {
public:
    LearnedUsage(const UsageStore& usage, const std::string& trimmed) {
        const auto& records = usage.records();
        if (records.size() > learnedItemsFiltered) {
            everyItemMay_ = true;
            return;
        }
        for (const auto& [id, record] : records) {
            add(idHash(id));
        }
        const auto& bindings = usage.bindings();
        if (const auto bound = bindings.find(UsageStore::normalizedQuery(trimmed)); bound != bindings.end()) {
            add(idHash(bound->second));
        }
    }

    // False only for an item whose boost is certainly 0: no record, not bound to the query.
    bool mayBoost(std::uint64_t hash) const {
        return everyItemMay_ || ((filter_[slot(hash)] >> bit(hash)) & 1u) != 0;
    }
    // False when every item may have a boost (too many learned items to filter).
    bool tellsApart() const { return !everyItemMay_; }
    // True when no item has a boost: nothing learned, the query bound to nothing.
    bool empty() const { return !everyItemMay_ && !any_; }

private:
    static constexpr std::size_t learnedItemsFiltered = 4096;
    static std::size_t slot(std::uint64_t hash) { return static_cast<std::size_t>(hash & 127u); }
    static unsigned bit(std::uint64_t hash) { return static_cast<unsigned>((hash >> 7) & 63u); }
    void add(std::uint64_t hash) {
        filter_[slot(hash)] |= std::uint64_t{1} << bit(hash);
        any_ = true;
    }

    std::array<std::uint64_t, 128> filter_{};
    bool everyItemMay_ = false;
    bool any_ = false;
};

// The `cut` largest totals found so far, the smallest of them on top.
class Threshold {
public:
    explicit Threshold(std::size_t cut) : cut_(cut) {}
    bool full() const { return totals_.size() >= cut_; }
    double lowest() const { return totals_.front(); }
    void offer(double total) {
        if (!full()) {
            totals_.push_back(total);
            std::push_heap(totals_.begin(), totals_.end(), std::greater<>());
        } else if (total > totals_.front()) {
            std::pop_heap(totals_.begin(), totals_.end(), std::greater<>());
            totals_.back() = total;
            std::push_heap(totals_.begin(), totals_.end(), std::greater<>());
        }
    }

private:
    std::size_t cut_;
    std::vector<double> totals_;
};

std::vector<SearchResult> rank(std::string_view query, const CatalogueView& catalogue,
                               const PreparedCatalogue* prepared, const std::vector<LaunchItem>& quickActions,
                               const UsageStore& usage, int limit) {
    const std::size_t cut = limit > 0 ? static_cast<std::size_t>(limit) : 0;
    const std::string trimmed = Text::trimSpaces(query);
    if (trimmed.empty()) {
        return recentlyUsed(catalogue, usage, cut);
    }
    const PreparedQuery needle =
        FuzzyMatcher::prepareQuery(Text::removingWhitespace(Text::lowercased(trimmed)));
    const bool allowingCombined = Text::containsWhitespace(trimmed);
    const std::uint64_t needleBit = typedOutBit(needle);

    Buffers& b = buffers();
    b.hits.clear();
    PreparedCatalogue checked;
    if (cut > 0 && !catalogue.empty() && (prepared == nullptr || prepared->size() != catalogue.size())) {
        checked = checkedPreparedForm(catalogue);
        prepared = &checked;
    }
    if (cut > 0 && !catalogue.empty()) {
        // Once `cut` rows are found, an item whose best possible total is below all of theirs cannot be
        // among the rows and is passed over without matching. (An empty needle matches everything.)
        const bool pruning = !needle.empty();
        Threshold threshold(cut);
        const LearnedUsage learned(usage, trimmed);
        // Whether an item of this boost may still be among the rows, by its summary alone.
        const auto withinReach = [&](const ItemSummary& summary, double boost) {
            return !pruning || !threshold.full() ||
                   bestPossibleScore(summary, needle, needleBit, allowingCombined) + boost + slack >=
                       threshold.lowest();
        };
        // mayBoost: false only where the item's boost is certainly 0.
        const auto consider = [&](const PreparedCatalogue::Part& part, std::size_t k, std::uint32_t index,
                                  bool mayBoost) {
            const ItemSummary& summary = part.summaries[k];
            std::optional<double> boost;
            if (!mayBoost) {
                boost = 0.0;
            }
            // The boost is looked up ahead of matching only where the bound needs it.
            if (pruning && threshold.full()) {
                if (!boost) {
                    boost = finiteOrZero(usage.boost(catalogue[index].id, trimmed));
                }
                if (!withinReach(summary, *boost)) {
                    return;
                }
            }
            const auto scored = score(part.items[k], summary, needle, needleBit, allowingCombined, b.scratch);
            if (!scored) {
                return;
            }
            if (!boost) {
                boost = finiteOrZero(usage.boost(catalogue[index].id, trimmed));
            }
            const double total = scored->score + *boost;
            const double value = std::isfinite(total) ? total : scored->score;
            // The rank is read below, only for the hits that may still be rows.
            b.hits.push_back(Hit{value, 0, index, scored->onTitle});
            if (pruning) {
                threshold.offer(value);
            }
        };
        // The items with learned usage are matched as they come and the others after them, where the
        // filter tells them apart: the boosts set the threshold high early, so far fewer of the others are
        // matched. The order hits are found in does not change the rows, which are sorted by keys that tell
        // every hit apart.
        const bool deferring = learned.tellsApart() && !learned.empty();
        b.deferred.clear();
        std::uint32_t index = 0;
        for (const auto& part : prepared->parts()) {
            const ItemSummary* summaries = part->summaries.data();
            const std::size_t count = part->summaries.size();
            for (std::size_t k = 0; k < count; ++k, ++index) {
                const ItemSummary& summary = summaries[k];
                if ((needle.presence & ~summary.presence) != 0) {
                    continue;
                }
                const bool mayBoost = learned.mayBoost(summary.idHash);
                if (mayBoost || !deferring) {
                    consider(*part, k, index, mayBoost);
                } else if (withinReach(summary, 0.0)) {
                    b.deferred.push_back(Deferred{part.get(), static_cast<std::uint32_t>(k), index});
                }
            }
        }
        for (const Deferred& item : b.deferred) {
            consider(*item.part, item.k, item.index, false);
        }
        // `cut` hits score at least the threshold's lowest, so a hit scoring less is never a row whatever its
        // rank. Reading the kinds of the rest only keeps the items of the others out of the cache.
        if (pruning && threshold.full()) {
            const double lowest = threshold.lowest();
            std::erase_if(b.hits, [lowest](const Hit& hit) { return hit.score < lowest; });
        }
        for (Hit& hit : b.hits) {
            hit.rank = kindRank(catalogue[hit.index].kind);
        }
    }

    Ordering ordering(catalogue);
    ordering.selectFirst(b.hits, std::min(cut, b.hits.size()));

    // The title positions of the rows only: matching a title again gives the same positions.
    std::vector<SearchResult> rows;
    rows.reserve(b.hits.size() + quickActions.size());
    for (const Hit& hit : b.hits) {
        std::vector<int> positions;
        if (hit.onTitle) {
            FuzzyMatcher::match(needle, preparedItemAt(*prepared, hit.index).titleText, positions);
        }
        rows.push_back(SearchResult{catalogue[hit.index], hit.score, std::move(positions)});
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

} // namespace

std::vector<SearchResult> results(std::string_view query, const CatalogueView& catalogue,
                                  const std::vector<LaunchItem>& quickActions, const UsageStore& usage,
                                  int limit) {
    return rank(query, catalogue, nullptr, quickActions, usage, limit);
}

std::vector<SearchResult> results(std::string_view query, const CatalogueView& catalogue,
                                  const PreparedCatalogue& prepared,
                                  const std::vector<LaunchItem>& quickActions, const UsageStore& usage,
                                  int limit) {
    return rank(query, catalogue, &prepared, quickActions, usage, limit);
}

} // namespace velto::SearchEngine
