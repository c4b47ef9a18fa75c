// The ranking on every keystroke: SearchEngine::results over realistic catalogues of 1,000, 10,000 and
// 100,000 items, for queries typed one character at a time (1 to 12 characters), with learned usage.

#include "RealisticTitles.hpp"

#include "Platform/Sim/SimPlatform.hpp"
#include "Search/SearchEngine.hpp"
#include "Search/UsageStore.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

namespace velto::bench {
namespace {

constexpr int maximumResults = 8;

struct World {
    SimPlatform sim;
    UsageStore usage{sim.userDefaults()};
    std::map<std::size_t, std::vector<LaunchItem>> catalogues;
    std::vector<LaunchItem> quickActions = {
        makeItem("search:q", "Search the web", LaunchItem::Kind::webSearch)};

    World() {
        // A few weeks of use: picks spread over time, some bound to the queries typed for them.
        const auto& catalogue = of(100'000);
        Random random(7);
        for (int i = 0; i < 300; ++i) {
            const auto& item = catalogue[random.below(1000)];
            usage.record(item.id, item.title.substr(0, 1 + random.below(4)));
            sim.advance(std::chrono::hours(random.below(5)));
        }
    }

    const std::vector<LaunchItem>& of(std::size_t size) {
        auto& catalogue = catalogues[size];
        if (catalogue.empty()) {
            // The smaller catalogues are the start of the larger one, so the used items are in all of them.
            catalogue = realisticCatalogue(size);
        }
        return catalogue;
    }
};

World& world() {
    static World w;
    return w;
}

std::vector<SearchResult> rank(const std::string& query, const std::vector<LaunchItem>& catalogue) {
    World& w = world();
    return SearchEngine::results(query, catalogue, w.quickActions, w.usage, maximumResults);
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

// Every query typed out one character at a time; each keystroke timed on its own for the median.
void TypingOneCharacterAtATime(benchmark::State& state) {
    const auto& catalogue = world().of(static_cast<std::size_t>(state.range(0)));
    rank("a", catalogue); // the catalogue's texts are prepared once, before the first keystroke counts
    std::vector<double> keystrokes;
    for (auto _ : state) {
        for (const auto& query : typedQueries()) {
            for (std::size_t length = 1; length <= query.size(); ++length) {
                const std::string typed = query.substr(0, length);
                const auto start = std::chrono::steady_clock::now();
                auto rows = rank(typed, catalogue);
                const auto end = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(rows);
                keystrokes.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            }
        }
    }
    state.counters["keystrokes"] = static_cast<double>(keystrokes.size());
    state.counters["median_ms"] = percentile(keystrokes, 0.5);
    state.counters["p90_ms"] = percentile(keystrokes, 0.9);
    state.counters["max_ms"] = percentile(keystrokes, 1.0);
    state.SetItemsProcessed(static_cast<std::int64_t>(keystrokes.size()));
}
BENCHMARK(TypingOneCharacterAtATime)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// One keystroke at a given query length: the prefixes of that length of every typed query, in turn.
void KeystrokeAtQueryLength(benchmark::State& state) {
    const auto& catalogue = world().of(static_cast<std::size_t>(state.range(0)));
    const auto length = static_cast<std::size_t>(state.range(1));
    std::vector<std::string> prefixes;
    for (const auto& query : typedQueries()) {
        if (query.size() >= length) {
            prefixes.push_back(query.substr(0, length));
        }
    }
    rank("a", catalogue);
    std::size_t next = 0;
    for (auto _ : state) {
        auto rows = rank(prefixes[next], catalogue);
        benchmark::DoNotOptimize(rows);
        next = (next + 1) % prefixes.size();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(KeystrokeAtQueryLength)
    ->ArgsProduct({{1'000, 10'000, 100'000}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}})
    ->Unit(benchmark::kMicrosecond);

// The first keystroke after the catalogue changed: every title and keyword is prepared again.
void FirstKeystrokeAfterReindex(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    // More catalogues than are kept prepared, so each call meets texts it has not prepared.
    std::vector<std::vector<LaunchItem>> catalogues;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        catalogues.push_back(realisticCatalogue(size, seed));
    }
    std::size_t next = 0;
    for (auto _ : state) {
        auto rows = rank("t", catalogues[next]);
        benchmark::DoNotOptimize(rows);
        next = (next + 1) % catalogues.size();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FirstKeystrokeAfterReindex)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// A blank query: the recently used items.
void BlankQuery(benchmark::State& state) {
    const auto& catalogue = world().of(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto rows = rank("", catalogue);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BlankQuery)->Arg(10'000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velto::bench
