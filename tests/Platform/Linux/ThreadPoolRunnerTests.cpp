#include "Platform/Linux/ThreadPoolRunner.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

namespace velto {
namespace {

// A generous bound on waiting for other threads: only a broken runner ever reaches it.
constexpr auto patience = std::chrono::seconds(30);

// Counts down to zero; waiters wake when it gets there.
class Countdown {
public:
    explicit Countdown(int count) : count_(count) {}
    void arrive() {
        std::lock_guard lock(mutex_);
        if (--count_ <= 0) {
            done_.notify_all();
        }
    }
    bool wait() {
        std::unique_lock lock(mutex_);
        return done_.wait_for(lock, patience, [this] { return count_ <= 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    int count_;
};

TEST(ThreadPoolRunnerSerial, OneAtATimeInPostingOrder) {
    ThreadPoolRunner runner("app.velto.Velto.applescript", true, 8);
    EXPECT_TRUE(runner.isSerial());
    EXPECT_EQ(runner.name(), "app.velto.Velto.applescript");
    constexpr int count = 300;
    std::atomic<int> active{0};
    std::atomic<int> overlaps{0};
    std::mutex orderMutex;
    std::vector<int> order;
    Countdown finished(count);
    for (int i = 0; i < count; ++i) {
        runner.postTask([&, i] {
            if (active.fetch_add(1) != 0) {
                ++overlaps;
            }
            {
                std::lock_guard lock(orderMutex);
                order.push_back(i);
            }
            std::this_thread::yield();
            active.fetch_sub(1);
            finished.arrive();
        });
    }
    ASSERT_TRUE(finished.wait());
    EXPECT_EQ(overlaps, 0);
    std::vector<int> expected(count);
    for (int i = 0; i < count; ++i) {
        expected[i] = i;
    }
    EXPECT_EQ(order, expected);
    EXPECT_LE(runner.threadCount(), 1u);
}

TEST(ThreadPoolRunnerConcurrent, ABlockedTaskDoesNotHoldBackTheNext) {
    for (std::size_t maxThreads : {std::size_t{2}, std::size_t{8}, ThreadPoolRunner::unbounded}) {
        ThreadPoolRunner runner("app.velto.Velto.scripts", false, maxThreads);
        EXPECT_FALSE(runner.isSerial());
        std::promise<void> release;
        auto released = release.get_future().share();
        std::promise<void> secondRan;
        runner.postTask([released] { released.wait_for(patience); });
        runner.postTask([&] { secondRan.set_value(); });
        EXPECT_EQ(secondRan.get_future().wait_for(patience), std::future_status::ready) << maxThreads;
        release.set_value();
    }
}

TEST(ThreadPoolRunnerConcurrent, AnUnboundedRunnerGrowsWhileEveryThreadIsBusy) {
    // Every task waits until all have started: only a thread per task lets them finish.
    ThreadPoolRunner runner("app.velto.Velto.shell", false, ThreadPoolRunner::unbounded);
    constexpr int count = 24;
    Countdown started(count);
    Countdown finished(count);
    std::atomic<int> gaveUp{0};
    for (int i = 0; i < count; ++i) {
        runner.postTask([&] {
            started.arrive();
            if (!started.wait()) {
                ++gaveUp;
            }
            finished.arrive();
        });
    }
    ASSERT_TRUE(finished.wait());
    EXPECT_EQ(gaveUp, 0);
    EXPECT_EQ(runner.threadCount(), static_cast<std::size_t>(count));
}

TEST(ThreadPoolRunnerConcurrent, ABoundedRunnerStaysWithinItsThreads) {
    ThreadPoolRunner runner("userInitiated", false, 3);
    constexpr int count = 60;
    std::atomic<int> active{0};
    std::atomic<int> most{0};
    Countdown finished(count);
    for (int i = 0; i < count; ++i) {
        runner.postTask([&] {
            int now = active.fetch_add(1) + 1;
            int seen = most.load();
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            std::this_thread::yield();
            active.fetch_sub(1);
            finished.arrive();
        });
    }
    ASSERT_TRUE(finished.wait());
    EXPECT_LE(most.load(), 3);
    EXPECT_LE(runner.threadCount(), 3u);
}

TEST(ThreadPoolRunnerIdle, RetiredThreadsAreReplacedWhenWorkReturns) {
    // With no idle time at all every thread ends as soon as it finds the queue empty.
    for (bool serial : {true, false}) {
        ThreadPoolRunner runner("retiring", serial, 4, std::chrono::milliseconds(0));
        for (int round = 0; round < 20; ++round) {
            std::promise<void> ran;
            runner.postTask([&] { ran.set_value(); });
            ASSERT_EQ(ran.get_future().wait_for(patience), std::future_status::ready) << round;
        }
    }
}

} // namespace
} // namespace velto
