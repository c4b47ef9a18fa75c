#include "Model/WebSearchEngine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velto {
namespace {

TEST(WebSearchEngine, CasesInOrderWithNames) {
    struct Case {
        WebSearchEngine engine;
        std::string raw;
        std::string name;
    };
    const std::vector<Case> cases = {
        {WebSearchEngine::duckDuckGo, "duckDuckGo", "DuckDuckGo"},
        {WebSearchEngine::google, "google", "Google"},
        {WebSearchEngine::kagi, "kagi", "Kagi"},
        {WebSearchEngine::bing, "bing", "Bing"},
    };
    ASSERT_EQ(webSearchEngineCases.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(webSearchEngineCases[i], cases[i].engine);
        EXPECT_EQ(rawValue(cases[i].engine), cases[i].raw);
        EXPECT_EQ(displayName(cases[i].engine), cases[i].name);
        EXPECT_EQ(webSearchEngineFromRawValue(cases[i].raw), cases[i].engine);
    }
    EXPECT_EQ(webSearchEngineFromRawValue("Google"), std::nullopt);
    EXPECT_EQ(webSearchEngineFromRawValue("duckduckgo"), std::nullopt);
}

TEST(WebSearchEngine, EachEngineSearchesUnderTheQueryKeyQ) {
    EXPECT_EQ(url(WebSearchEngine::duckDuckGo, "rust")->text, "https://duckduckgo.com/?q=rust");
    EXPECT_EQ(url(WebSearchEngine::google, "rust")->text, "https://www.google.com/search?q=rust");
    EXPECT_EQ(url(WebSearchEngine::kagi, "rust")->text, "https://kagi.com/search?q=rust");
    EXPECT_EQ(url(WebSearchEngine::bing, "rust")->text, "https://www.bing.com/search?q=rust");
}

// The search terms are one value: characters that mean something in a query are escaped, so the engine
// receives exactly what was typed.
TEST(WebSearchEngine, SearchTermsReachTheEngineIntact) {
    struct Case {
        std::string query;
        std::string encoded;
    };
    const std::vector<Case> cases = {
        {"AT&T", "AT%26T"},
        {"c++", "c%2B%2B"},
        {"a b&c", "a%20b%26c"},
        {"x=1?", "x%3D1%3F"},
        {"50% off", "50%25%20off"},
        {"a/b#c", "a%2Fb%23c"},
        {" padded ", "%20padded%20"},
        {"-._~", "-._~"},
        {"café", "caf%C3%A9"},
        {"🙂", "%F0%9F%99%82"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const auto address = url(WebSearchEngine::duckDuckGo, c.query);
        ASSERT_TRUE(address.has_value()) << c.query;
        EXPECT_EQ(address->text, "https://duckduckgo.com/?q=" + c.encoded) << c.query;
        EXPECT_EQ(address->query, "q=" + c.encoded) << c.query;
    }
}

} // namespace
} // namespace velto
