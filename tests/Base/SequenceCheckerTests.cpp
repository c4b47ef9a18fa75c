#include "Base/SequenceChecker.hpp"

#include <gtest/gtest.h>

#include <thread>

using namespace velto;

#if !defined(NDEBUG) || defined(VELTO_SEQUENCE_CHECKS)

TEST(SequenceCheckerDeathTest, AbortsWhenUsedFromAnotherThread) {
    SequenceChecker checker;
    checker.check("onOwner");
    EXPECT_DEATH(
        {
            std::thread other([&] { checker.check("offOwner"); });
            other.join();
        },
        "offOwner called off its owning thread");
}

TEST(SequenceCheckerTest, DetachedCheckerBindsToItsNextUser) {
    SequenceChecker checker;
    checker.detach();
    std::thread other([&] { checker.check("firstUse"); });
    other.join();
    EXPECT_DEATH(checker.check("backOnMain"), "backOnMain called off its owning thread");
}

#endif
