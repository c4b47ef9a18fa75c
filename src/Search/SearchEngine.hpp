#pragma once
// Turns a typed query and the catalogue into the launcher's ordered rows: every item is scored on its title
// and keywords, its learned usage is added, the list is sorted with fixed tie-breaks and cut to the limit,
// and the query's quick actions are placed around it. A blank query lists the recently used items instead.
//
// Stateless for its callers; main thread. Runs on every keystroke over the whole catalogue, so the
// characters of every title and keyword are prepared once and kept per thread between calls (checked
// against the item's texts each time, so a changed catalogue is never matched against stale text).

#include "Model/LaunchItem.hpp"
#include "Search/UsageStore.hpp"

#include <string_view>
#include <vector>

namespace velto::SearchEngine {

// query: as typed; catalogue: in catalogue order; quickActions: this query's answers in the order they
// were built; limit: the most catalogue rows (a negative limit counts as 0). Quick actions come on top of
// the limit.
std::vector<SearchResult> results(std::string_view query, const std::vector<LaunchItem>& catalogue,
                                  const std::vector<LaunchItem>& quickActions, const UsageStore& usage,
                                  int limit);

// Orders equal scores: the higher rank first.
int kindRank(LaunchItem::Kind kind);

} // namespace velto::SearchEngine
