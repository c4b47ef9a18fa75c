#pragma once
// The conversion answers of a query: the unit, time and date answers it gives, in that order, at most one of
// each. The quick actions make one row of each. Pure. Thread-safe.

#include "Search/AnswerContext.hpp"
#include "Search/ConversionResult.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace velto::Conversions {

// The query as the answer engines read it: valid UTF-8, trimmed of spaces and tabs, lower-cased.
std::string prepared(std::string_view query);

// The query as typed; it is trimmed of spaces and tabs and lower-cased (in the root locale, so that a Turkish
// user's "10 MI" still means miles) before the answers see it.
std::vector<ConversionResult> results(std::string_view query, const AnswerContext& context);

} // namespace velto::Conversions
