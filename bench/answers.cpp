// The answers run on every keystroke: each engine on typical queries, on queries that are no answer (the
// common case), and on long pasted text, which must stay within a few milliseconds.
#include "Search/Calculator.hpp"
#include "Search/Conversions.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

const velto::AnswerContext& context() {
    static const velto::AnswerContext fixed{"en_US", "gregorian", "Europe/Berlin",
                                            std::chrono::system_clock::time_point{1736942400s}};
    return fixed;
}

void warm() {
    // Tables and formatters are built on first use; measure the steady state.
    static const bool once = [] {
        (void)velto::Conversions::results("10 km", context());
        (void)velto::Conversions::results("3pm tokyo", context());
        (void)velto::Conversions::results("days until christmas", context());
        (void)velto::Conversions::results("today + 3d", context());
        (void)velto::Calculator::evaluate("1+1", context());
        return true;
    }();
    (void)once;
}

void runConversions(benchmark::State& state, const std::vector<std::string>& queries) {
    warm();
    std::size_t answers = 0;
    for (auto _ : state) {
        for (const std::string& query : queries) {
            answers += velto::Conversions::results(query, context()).size();
        }
    }
    benchmark::DoNotOptimize(answers);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * queries.size()));
}

void BM_Calculator(benchmark::State& state) {
    warm();
    const std::vector<std::string> queries = {"2 + 3 * 4", "(2+3)*4", "sqrt(2)", "2^10",
                                              "1/3",       "pi*2",    "hello"};
    std::size_t answers = 0;
    for (auto _ : state) {
        for (const std::string& query : queries) {
            answers += velto::Calculator::evaluate(query, context()).has_value();
        }
    }
    benchmark::DoNotOptimize(answers);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * queries.size()));
}
BENCHMARK(BM_Calculator);

void BM_UnitAnswers(benchmark::State& state) {
    runConversions(state,
                   {"10 km", "10 km in mi", "-40 c to f", "2 weeks", "1 tb", "5 miles per hour in kph"});
}
BENCHMARK(BM_UnitAnswers);

void BM_TimeAnswers(benchmark::State& state) {
    runConversions(state, {"3pm tokyo", "noon london in new york", "time in utc+5:30", "pst", "tokyo time"});
}
BENCHMARK(BM_TimeAnswers);

void BM_DateAnswers(benchmark::State& state) {
    runConversions(state, {"days until christmas", "weeks since 2024-03-01", "today + 90d", "christmas - 2w",
                           "how many days until march 5th"});
}
BENCHMARK(BM_DateAnswers);

// What most keystrokes look like: the start of an application's name.
void BM_NoAnswer(benchmark::State& state) {
    runConversions(state, {"s", "sa", "saf", "safa", "safar", "safari", "system settings", "terminal"});
}
BENCHMARK(BM_NoAnswer);

void BM_PastedText(benchmark::State& state) {
    warm();
    const auto length = static_cast<std::size_t>(state.range(0));
    std::string words;
    while (words.size() < length) {
        words += "in 10 km - 3d + ";
    }
    const std::vector<std::string> queries = {std::string(length, '('), std::string(length, '-'), words,
                                              "1 " + words, "days until " + words};
    std::size_t answers = 0;
    for (auto _ : state) {
        for (const std::string& query : queries) {
            answers += velto::Conversions::results(query, context()).size();
            answers += velto::Calculator::evaluate(query, context()).has_value();
        }
    }
    benchmark::DoNotOptimize(answers);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * queries.size()));
}
BENCHMARK(BM_PastedText)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
