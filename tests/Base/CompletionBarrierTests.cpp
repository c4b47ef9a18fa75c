#include "Base/CompletionBarrier.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace velto;

TEST(CompletionBarrierTest, RunsOnceWhenTheLastPartIsCalledInAnyOrder) {
    int completions = 0;
    auto parts = CompletionBarrier::split(3, [&] { ++completions; });
    ASSERT_EQ(parts.size(), 3u);
    parts[2]();
    parts[0]();
    EXPECT_EQ(completions, 0);
    parts[1]();
    EXPECT_EQ(completions, 1);
    parts[1]();
    EXPECT_EQ(completions, 1);
}

TEST(CompletionBarrierTest, APartCalledTwiceCountsOnce) {
    int completions = 0;
    auto parts = CompletionBarrier::split(2, [&] { ++completions; });
    parts[0]();
    parts[0]();
    EXPECT_EQ(completions, 0);
    parts[1]();
    EXPECT_EQ(completions, 1);
}

TEST(CompletionBarrierTest, NoPartsCompletesAtOnceAndNoCompletionIsAllowed) {
    int completions = 0;
    EXPECT_TRUE(CompletionBarrier::split(0, [&] { ++completions; }).empty());
    EXPECT_EQ(completions, 1);
    auto parts = CompletionBarrier::split(1, {});
    parts[0](); // nothing to run, nothing breaks
}

TEST(CompletionBarrierTest, PartsFromManyThreadsCompleteOnceAndTheirWorkIsSeen) {
    constexpr std::size_t pieces = 16;
    std::vector<int> written(pieces, 0);
    std::atomic<int> completions{0};
    int sum = 0;
    auto parts = CompletionBarrier::split(pieces, [&] {
        ++completions;
        for (int value : written) {
            sum += value;
        }
    });
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < pieces; ++i) {
        threads.emplace_back([&, i] {
            written[i] = static_cast<int>(i) + 1;
            parts[i]();
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(completions.load(), 1);
    EXPECT_EQ(sum, 136); // 1 + 2 + ... + 16
}
