// The ranking on every keystroke: SearchEngine::results over realistic catalogues of 1,000 to 30,000 items,
// for queries typed one character at a time (1 to 12 characters), with learned usage. Each keystroke is
// timed on its own and reported as p50, p99 and max (milliseconds), with the catalogue prepared ahead
// (`Prepared`) and prepared and checked by the ranking itself (`Checked`).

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
        const auto& catalogue = of(30'000);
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

std::vector<SearchResult> rank(const std::string& query, const std::vector<LaunchItem>& catalogue,
                               const SearchEngine::PreparedCatalogue& prepared) {
    World& w = world();
    return SearchEngine::results(query, catalogue, prepared, w.quickActions, w.usage, maximumResults);
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

void reportKeystrokes(benchmark::State& state, const std::vector<double>& keystrokes) {
    state.counters["keystrokes"] = static_cast<double>(keystrokes.size());
    state.counters["p50_ms"] = percentile(keystrokes, 0.5);
    state.counters["p99_ms"] = percentile(keystrokes, 0.99);
    state.counters["max_ms"] = percentile(keystrokes, 1.0);
    state.SetItemsProcessed(static_cast<std::int64_t>(keystrokes.size()));
}

template <typename Rank> std::vector<double> typeEveryQuery(benchmark::State& state, Rank&& rankTyped) {
    std::vector<double> keystrokes;
    for (auto _ : state) {
        for (const auto& query : typedQueries()) {
            for (std::size_t length = 1; length <= query.size(); ++length) {
                const std::string typed = query.substr(0, length);
                const auto start = std::chrono::steady_clock::now();
                auto rows = rankTyped(typed);
                const auto end = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(rows);
                keystrokes.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            }
        }
    }
    return keystrokes;
}

// Every query typed out one character at a time, the catalogue prepared ahead.
void TypingOneCharacterAtATimePrepared(benchmark::State& state) {
    const auto& catalogue = world().of(static_cast<std::size_t>(state.range(0)));
    const SearchEngine::PreparedCatalogue prepared(catalogue);
    reportKeystrokes(state, typeEveryQuery(state, [&](const std::string& typed) {
                         return rank(typed, catalogue, prepared);
                     }));
}
BENCHMARK(TypingOneCharacterAtATimePrepared)
    ->Arg(1'000)
    ->Arg(3'000)
    ->Arg(10'000)
    ->Arg(30'000)
    ->Unit(benchmark::kMillisecond);

// The same with no prepared form passed: the ranking checks every item's texts on every keystroke.
void TypingOneCharacterAtATimeChecked(benchmark::State& state) {
    const auto& catalogue = world().of(static_cast<std::size_t>(state.range(0)));
    rank("a", catalogue); // the catalogue's texts are prepared once, before the first keystroke counts
    reportKeystrokes(state,
                     typeEveryQuery(state, [&](const std::string& typed) { return rank(typed, catalogue); }));
}
BENCHMARK(TypingOneCharacterAtATimeChecked)
    ->Arg(1'000)
    ->Arg(3'000)
    ->Arg(10'000)
    ->Arg(30'000)
    ->Unit(benchmark::kMillisecond);

// One keystroke at a given query length: the prefixes of that length of every typed query, in turn.
void KeystrokeAtQueryLength(benchmark::State& state) {
    const auto& catalogue = world().of(static_cast<std::size_t>(state.range(0)));
    const SearchEngine::PreparedCatalogue prepared(catalogue);
    const auto length = static_cast<std::size_t>(state.range(1));
    std::vector<std::string> prefixes;
    for (const auto& query : typedQueries()) {
        if (query.size() >= length) {
            prefixes.push_back(query.substr(0, length));
        }
    }
    std::size_t next = 0;
    for (auto _ : state) {
        auto rows = rank(prefixes[next], catalogue, prepared);
        benchmark::DoNotOptimize(rows);
        next = (next + 1) % prefixes.size();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(KeystrokeAtQueryLength)
    ->ArgsProduct({{1'000, 10'000, 30'000}, {1, 2, 3, 4, 6, 8, 12}})
    ->Unit(benchmark::kMicrosecond);

// More catalogues than the ranking keeps prepared, so each call meets items it has not seen.
std::vector<std::vector<LaunchItem>> freshCatalogues(std::size_t size) {
    std::vector<std::vector<LaunchItem>> catalogues;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        catalogues.push_back(realisticCatalogue(size, seed));
    }
    return catalogues;
}

// The first keystroke after the catalogue changed, its new items prepared ahead (as a runner would, while
// the sources deliver them): only the keystroke is timed.
void FirstKeystrokeAfterReindexPrepared(benchmark::State& state) {
    const auto catalogues = freshCatalogues(static_cast<std::size_t>(state.range(0)));
    std::size_t next = 0;
    std::vector<double> keystrokes;
    for (auto _ : state) {
        state.PauseTiming();
        const auto& catalogue = catalogues[next];
        const SearchEngine::PreparedCatalogue prepared(catalogue);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        auto rows = rank("t", catalogue, prepared);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(rows);
        keystrokes.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        next = (next + 1) % catalogues.size();
    }
    reportKeystrokes(state, keystrokes);
}
BENCHMARK(FirstKeystrokeAfterReindexPrepared)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The same with nothing prepared ahead: the keystroke prepares every title and keyword.
void FirstKeystrokeAfterReindexChecked(benchmark::State& state) {
    const auto catalogues = freshCatalogues(static_cast<std::size_t>(state.range(0)));
    std::size_t next = 0;
    for (auto _ : state) {
        auto rows = rank("t", catalogues[next]);
        benchmark::DoNotOptimize(rows);
        next = (next + 1) % catalogues.size();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FirstKeystrokeAfterReindexChecked)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The work a runner does ahead of that keystroke: preparing a catalogue's texts.
void PrepareCatalogue(benchmark::State& state) {
    const auto catalogues = freshCatalogues(static_cast<std::size_t>(state.range(0)));
    std::size_t next = 0;
    for (auto _ : state) {
        SearchEngine::PreparedCatalogue prepared(catalogues[next]);
        benchmark::DoNotOptimize(prepared);
        next = (next + 1) % catalogues.size();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PrepareCatalogue)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// A blank query: the recently used items.
void BlankQuery(benchmark::State& state) {
    const auto& catalogue = world().of(static_cast<std::size_t>(state.range(0)));
    const SearchEngine::PreparedCatalogue prepared(catalogue);
    for (auto _ : state) {
        auto rows = rank("", catalogue, prepared);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BlankQuery)->Arg(10'000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velto::bench
