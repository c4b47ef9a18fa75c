#include "Platform/Sim/SimExecutor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velto;

TEST(SimExecutorTest, PostedTasksRunInOrderOnlyWhenAsked) {
    SimExecutor executor;
    std::vector<int> ran;
    executor.post([&] { ran.push_back(1); });
    executor.post([&] {
        ran.push_back(2);
        executor.post([&] { ran.push_back(4); }); // posted while running: still runs in this round
    });
    executor.post([&] { ran.push_back(3); });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(executor.runUntilIdle(), 4u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
}

TEST(SimExecutorTest, DelayedTasksRunInTimeOrderAsTimeAdvances) {
    SimExecutor executor;
    std::vector<std::string> ran;
    auto start = executor.now();
    std::vector<std::int64_t> at;
    executor.postDelayed(seconds(1.5), [&] {
        ran.push_back("b");
        at.push_back(executor.now() - start);
    });
    executor.postDelayed(seconds(0.35), [&] {
        ran.push_back("a");
        at.push_back(executor.now() - start);
    });
    executor.postDelayed(seconds(1.5), [&] { ran.push_back("c"); }); // same moment: posting order
    executor.postDelayed(Nanoseconds(0), [&] { ran.push_back("now"); });
    executor.post([&] { ran.push_back("posted"); });

    executor.runUntilIdle();
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "posted"}));
    executor.advance(seconds(0.349));
    EXPECT_EQ(ran.size(), 2u);
    executor.advance(seconds(0.001));
    EXPECT_EQ(ran.back(), "a");
    executor.advance(seconds(10));
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "posted", "a", "b", "c"}));
    // Each task saw the clock at its own moment, not at the end of the advance.
    EXPECT_EQ(at, (std::vector<std::int64_t>{seconds(0.35).count(), seconds(1.5).count()}));
    EXPECT_EQ(executor.now() - start, seconds(10.35).count());
}

TEST(SimExecutorTest, CancelledTasksNeverRunAndHandlesReportState) {
    SimExecutor executor;
    int ran = 0;
    auto cancelled = executor.postDelayed(seconds(1), [&] { ran += 1; });
    auto kept = executor.postDelayed(seconds(2), [&] { ran += 10; });
    EXPECT_TRUE(cancelled.isPending());
    cancelled.cancel();
    cancelled.cancel(); // idempotent
    EXPECT_FALSE(cancelled.isPending());
    EXPECT_EQ(executor.pendingTaskCount(), 1u);
    executor.advance(seconds(5));
    EXPECT_EQ(ran, 10);
    EXPECT_FALSE(kept.isPending());
    kept.cancel(); // harmless after it ran
    TaskHandle empty;
    empty.cancel();
    EXPECT_FALSE(empty.isPending());
}

TEST(SimExecutorTest, TaskCancellingALaterTaskOfTheSameAdvance) {
    SimExecutor executor;
    std::vector<int> ran;
    TaskHandle second;
    executor.postDelayed(seconds(1), [&] {
        ran.push_back(1);
        second.cancel();
    });
    second = executor.postDelayed(seconds(2), [&] { ran.push_back(2); });
    executor.postDelayed(seconds(3), [&] { ran.push_back(3); });
    executor.advance(seconds(3));
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

TEST(SimExecutorTest, AdvanceToNextTaskJumpsExactly) {
    SimExecutor executor;
    auto start = executor.now();
    bool ran = false;
    executor.postDelayed(seconds(30), [&] { ran = true; });
    EXPECT_TRUE(executor.advanceToNextTask());
    EXPECT_TRUE(ran);
    EXPECT_EQ(executor.now() - start, seconds(30).count());
    EXPECT_FALSE(executor.advanceToNextTask());
}

TEST(SecondsTest, RoundsToTheNearestNanosecond) {
    EXPECT_EQ(seconds(0.35).count(), 350'000'000);
    EXPECT_EQ(seconds(1.5).count(), 1'500'000'000);
    EXPECT_EQ(seconds(0.12).count(), 120'000'000);
    EXPECT_EQ(seconds(-0.5).count(), -500'000'000);
}
