#pragma once
// The median and the 99th percentile of a benchmark's own samples (milliseconds), as its counters.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace velto::bench {

inline void reportMedianAndP99(benchmark::State& state, std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    auto at = [&](double fraction) {
        return samples.empty() ? 0.0
                               : samples[std::min(samples.size() - 1,
                                                  static_cast<std::size_t>(fraction * samples.size()))];
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
}

} // namespace velto::bench
