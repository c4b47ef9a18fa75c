#include "Base/Observable.hpp"
#include "Base/WeakPtr.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velto;

TEST(ObservableTest, NotifiesOnlyOnRealChange) {
    Observable<std::string> value("a");
    std::vector<std::string> heard;
    auto sub = value.subscribe([&](const std::string& v) { heard.push_back(v); });
    EXPECT_FALSE(value.set("a"));
    EXPECT_TRUE(value.set("b"));
    EXPECT_TRUE(value.set("c"));
    EXPECT_FALSE(value.set("c"));
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(value.get(), "c");
}

TEST(ObservableTest, SubscriptionEndsWhenDestroyedOrReset) {
    Observable<int> value(0);
    int calls = 0;
    {
        auto sub = value.subscribe([&](const int&) { ++calls; });
        value.set(1);
    }
    value.set(2);
    EXPECT_EQ(calls, 1);
    auto sub = value.subscribe([&](const int&) { ++calls; });
    sub.reset();
    EXPECT_FALSE(sub.isActive());
    value.set(3);
    EXPECT_EQ(calls, 1);
}

TEST(ObservableTest, SubscriptionMayOutliveTheObservable) {
    Subscription sub;
    {
        Observable<int> value(0);
        sub = value.subscribe([](const int&) {});
    }
    sub.reset(); // must not touch the destroyed observable
    SUCCEED();
}

TEST(SignalTest, HandlerDisconnectedDuringEmitIsNotCalled) {
    Signal<int> signal;
    std::vector<std::string> heard;
    Subscription second;
    auto first = signal.connect([&](const int& v) {
        heard.push_back("first " + std::to_string(v));
        second.reset();
    });
    second = signal.connect([&](const int& v) { heard.push_back("second " + std::to_string(v)); });
    signal.emit(1);
    signal.emit(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "first 2"}));
    EXPECT_EQ(signal.connectionCount(), 1u);
}

TEST(SignalTest, HandlerConnectedDuringEmitHearsTheNextOne) {
    Signal<> signal;
    int late = 0;
    Subscription lateSub;
    auto sub = signal.connect([&] {
        if (!lateSub.isActive()) {
            lateSub = signal.connect([&] { ++late; });
        }
    });
    signal.emit();
    EXPECT_EQ(late, 0);
    signal.emit();
    EXPECT_EQ(late, 1);
}

namespace {
struct Owner {
    int value = 7;
    WeakPtrFactory<Owner> weakFactory{this};
};
} // namespace

TEST(WeakPtrTest, EmptyOnceTheOwnerIsGone) {
    WeakPtr<Owner> weak;
    EXPECT_FALSE(weak);
    {
        Owner owner;
        weak = owner.weakFactory.getWeakPtr();
        ASSERT_TRUE(weak);
        EXPECT_EQ(weak->value, 7);
    }
    EXPECT_FALSE(weak);
    EXPECT_EQ(weak.get(), nullptr);
}

TEST(WeakPtrTest, InvalidateDropsOnlyEarlierPointers) {
    Owner owner;
    auto before = owner.weakFactory.getWeakPtr();
    owner.weakFactory.invalidateWeakPtrs();
    auto after = owner.weakFactory.getWeakPtr();
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
}
