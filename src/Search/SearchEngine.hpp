#pragma once
// Turns a typed query and the catalogue into the launcher's ordered rows: every item is scored on its title
// and keywords, its learned usage is added, the list is sorted with fixed tie-breaks and cut to the limit,
// and the query's quick actions are placed around it. A blank query lists the recently used items instead.
//
// Stateless for its callers; main thread. Runs on every keystroke over the whole catalogue, so the titles
// and keywords are matched in a prepared form (their characters as integer keys, their word starts, a mask
// of the characters they hold). Two ways to have them prepared:
//
// - Ahead, by the caller: a `PreparedCatalogue` made from the items when they change (on any thread, a
//   runner included), joined from the prepared lists of the catalogue's parts, and passed with the
//   catalogue. A keystroke then prepares and compares nothing per item: items the query's characters rule
//   out are passed over by their mask, and items that cannot reach the rows by their best possible score.
// - By the ranking itself, when no prepared form is passed: the texts are prepared on first sight and kept
//   per thread, and every call checks them against the items' texts (so an item changed in place is never
//   matched against stale text). That check reads every title and keyword on every keystroke.

#include "Model/LaunchItem.hpp"
#include "Search/CatalogueView.hpp"
#include "Search/UsageStore.hpp"

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace velto::SearchEngine {

// The ids, titles and keywords of a list of items in the form the ranking reads them, in the items' order.
// Immutable once made and cheap to copy (the prepared items are shared, never copied).
//
// Made where the items are made, when they change: a source's list as the source delivers it, the smaller
// inputs (aliases, system commands, running applications) as they change, and the catalogue's prepared
// form joined from those in catalogue order. Preparing reads only the items' ids, titles and keywords, so it
// may run on any thread (a runner) while nobody changes those items; it costs a few microseconds per item.
// For example:
//
//     runner.run([items] { return SearchEngine::PreparedCatalogue(*items); })  // items: shared, immutable
//     ... on the main thread, when the catalogue is rebuilt from its parts:
//     SearchEngine::PreparedCatalogue prepared;
//     for (const auto& part : parts) prepared.append(part.prepared);        // catalogue order
//     SearchEngine::results(query, catalogue, prepared, quickActions, usage, limit);
class PreparedCatalogue {
public:
    PreparedCatalogue() = default;
    explicit PreparedCatalogue(std::span<const LaunchItem> items);

    // These items followed by those of `next`, sharing them: nothing is prepared again.
    void append(const PreparedCatalogue& next);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    struct Part; // the ranking's own
    const std::vector<std::shared_ptr<const Part>>& parts() const { return parts_; }

private:
    friend struct PreparedCatalogueAccess;
    std::vector<std::shared_ptr<const Part>> parts_;
    std::size_t size_ = 0;
};

// query: as typed; catalogue: in catalogue order (one list, or the lists it is kept in); quickActions: this
// query's answers in the order they were built; limit: the most catalogue rows (a negative limit counts as
// 0). Quick actions come on top of the limit.
std::vector<SearchResult> results(std::string_view query, const CatalogueView& catalogue,
                                  const std::vector<LaunchItem>& quickActions, const UsageStore& usage,
                                  int limit);

// The same rows, from texts prepared ahead: `prepared` holds the items of `catalogue`, in order, prepared
// from them or from items of the same ids, titles and keywords. Keep it beside the catalogue and replace it
// when the catalogue changes; a prepared form of another size than the catalogue is taken as stale and
// the texts are prepared here instead, as above.
std::vector<SearchResult> results(std::string_view query, const CatalogueView& catalogue,
                                  const PreparedCatalogue& prepared,
                                  const std::vector<LaunchItem>& quickActions, const UsageStore& usage,
                                  int limit);

// Orders equal scores: the higher rank first.
int kindRank(LaunchItem::Kind kind);

} // namespace velto::SearchEngine
