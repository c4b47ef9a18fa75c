#pragma once
// The launch items computed from the query itself: a keyword bang, a user script with its argument, the
// arithmetic result, unit, time-zone and date answers, a typed URL and the fallback web search. All are
// ephemeral: they exist only for the query that produced them. Main thread.

#include "Base/Url.hpp"
#include "Model/LaunchItem.hpp"
#include "Model/ScriptCommand.hpp"
#include "Search/AnswerContext.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace velto {
class VeltoSettings;
}

namespace velto::QuickActions {

// The schemes a typed URL may carry (compared exactly).
inline constexpr std::string_view acceptedSchemes[] = {"http", "https", "ftp", "mailto", "ssh", "file"};

// The items for the query as typed, in build order: bang, script, calculation, conversions, URL, web search.
std::vector<LaunchItem> items(std::string_view query, const VeltoSettings& settings,
                              const std::vector<ScriptCommand>& scripts);

// The answer engines' view of the user's locale, calendar, zone and the present moment.
AnswerContext currentContext();

std::optional<LaunchItem> bangItem(std::string_view query, const VeltoSettings& settings);
std::optional<LaunchItem> scriptItem(std::string_view query, const std::vector<ScriptCommand>& scripts);
std::optional<Url> detectURL(std::string_view query);

} // namespace velto::QuickActions
