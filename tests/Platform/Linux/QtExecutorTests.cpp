#include "Platform/Linux/QtExecutor.hpp"

#include "Platform/Linux/LinuxTestSupport.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace velto {
namespace {

class QtExecutorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::ensureApplication(); }
    QtExecutor executor;
    std::vector<int> ran;
};

TEST_F(QtExecutorTest, PostsRunInOrderAndZeroDelaysAfterThem) {
    executor.post([&] { ran.push_back(1); });
    executor.post([&] { ran.push_back(2); });
    executor.postDelayed(Nanoseconds(0), [&] { ran.push_back(3); });
    executor.post([&] { ran.push_back(4); });
    executor.postDelayed(Nanoseconds(-5), [&] { ran.push_back(5); });
    executor.post([&] {
        ran.push_back(6);
        // Posted while running: after everything already posted.
        executor.post([&] { ran.push_back(8); });
    });
    executor.post([&] { ran.push_back(7); });
    EXPECT_TRUE(test::processEventsUntil([&] { return ran.size() == 8; }));
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(QtExecutorTest, DelayedTasksRunByTheirDelayNotTheirPosting) {
    executor.postDelayed(std::chrono::milliseconds(40), [&] { ran.push_back(3); });
    executor.postDelayed(std::chrono::milliseconds(1), [&] { ran.push_back(2); });
    executor.post([&] { ran.push_back(1); });
    EXPECT_TRUE(test::processEventsUntil([&] { return ran.size() == 3; }));
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(QtExecutorTest, CancelledTasksNeverRun) {
    auto delayed = executor.postDelayed(std::chrono::milliseconds(1), [&] { ran.push_back(1); });
    auto immediate = executor.postDelayed(Nanoseconds(0), [&] { ran.push_back(2); });
    auto kept = executor.postDelayed(std::chrono::milliseconds(5), [&] { ran.push_back(3); });
    EXPECT_TRUE(delayed.isPending());
    delayed.cancel();
    immediate.cancel();
    EXPECT_FALSE(delayed.isPending());
    EXPECT_TRUE(kept.isPending());
    executor.postDelayed(std::chrono::milliseconds(20), [&] { ran.push_back(4); });
    EXPECT_TRUE(test::processEventsUntil([&] { return ran.size() >= 2 && ran.back() == 4; }));
    EXPECT_EQ(ran, (std::vector<int>{3, 4}));
    EXPECT_FALSE(kept.isPending());
    kept.cancel(); // harmless after it ran
}

TEST_F(QtExecutorTest, PostsFromOtherThreadsRunOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    std::atomic<int> offMain{0};
    std::atomic<int> count{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                executor.post([&] {
                    if (std::this_thread::get_id() != mainThread) {
                        ++offMain;
                    }
                    ++count;
                });
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_TRUE(test::processEventsUntil([&] { return count == 200; }));
    EXPECT_EQ(offMain, 0);
}

TEST_F(QtExecutorTest, NothingRunsAfterTheExecutorIsGone) {
    auto other = std::make_unique<QtExecutor>();
    bool lateRan = false;
    other->post([&] { lateRan = true; });
    other->postDelayed(std::chrono::milliseconds(1), [&] { lateRan = true; });
    other.reset();
    bool marker = false;
    executor.postDelayed(std::chrono::milliseconds(10), [&] { marker = true; });
    EXPECT_TRUE(test::processEventsUntil([&] { return marker; }));
    EXPECT_FALSE(lateRan);
}

} // namespace
} // namespace velto
