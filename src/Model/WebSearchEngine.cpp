#include "Model/WebSearchEngine.hpp"

#include <string>

namespace velto {

std::string_view rawValue(WebSearchEngine engine) {
    switch (engine) {
    case WebSearchEngine::duckDuckGo:
        return "duckDuckGo";
    case WebSearchEngine::google:
        return "google";
    case WebSearchEngine::kagi:
        return "kagi";
    case WebSearchEngine::bing:
        return "bing";
    }
    return "duckDuckGo";
}

std::optional<WebSearchEngine> webSearchEngineFromRawValue(std::string_view text) {
    for (const WebSearchEngine engine : webSearchEngineCases) {
        if (rawValue(engine) == text) {
            return engine;
        }
    }
    return std::nullopt;
}

std::string_view displayName(WebSearchEngine engine) {
    switch (engine) {
    case WebSearchEngine::duckDuckGo:
        return "DuckDuckGo";
    case WebSearchEngine::google:
        return "Google";
    case WebSearchEngine::kagi:
        return "Kagi";
    case WebSearchEngine::bing:
        return "Bing";
    }
    return "DuckDuckGo";
}

namespace {

// Everything up to and including "q=": the query key is "q" for every engine.
std::string_view searchPrefix(WebSearchEngine engine) {
    switch (engine) {
    case WebSearchEngine::duckDuckGo:
        return "https://duckduckgo.com/?q=";
    case WebSearchEngine::google:
        return "https://www.google.com/search?q=";
    case WebSearchEngine::kagi:
        return "https://kagi.com/search?q=";
    case WebSearchEngine::bing:
        return "https://www.bing.com/search?q=";
    }
    return "https://duckduckgo.com/?q=";
}

} // namespace

std::optional<Url> url(WebSearchEngine engine, std::string_view query) {
    std::string text(searchPrefix(engine));
    text += PercentEncoding::encodeUnreserved(query);
    return Url::parse(text);
}

} // namespace velto
