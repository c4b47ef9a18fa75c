#pragma once
// The engine of the fallback web search: its raw value, the name shown for it and its search address.

#include "Base/Url.hpp"

#include <array>
#include <optional>
#include <string_view>

namespace velto {

enum class WebSearchEngine { duckDuckGo, google, kagi, bing };

// Every case in declaration order: the order the engine picker offers them.
inline constexpr std::array<WebSearchEngine, 4> webSearchEngineCases{
    WebSearchEngine::duckDuckGo, WebSearchEngine::google, WebSearchEngine::kagi, WebSearchEngine::bing};

std::string_view rawValue(WebSearchEngine engine);
// The case whose raw value is exactly this text (case-sensitive); none for any other text.
std::optional<WebSearchEngine> webSearchEngineFromRawValue(std::string_view text);

// "DuckDuckGo", "Google", "Kagi", "Bing".
std::string_view displayName(WebSearchEngine engine);

// The engine's search address for the query as typed (not trimmed). The query is encoded as one opaque
// value: everything outside the unreserved characters is escaped, so "&", "+", "=" and "?" reach the engine
// as part of the search instead of splitting or ending it. None when the result does not parse as a URL.
std::optional<Url> url(WebSearchEngine engine, std::string_view query);

} // namespace velto
