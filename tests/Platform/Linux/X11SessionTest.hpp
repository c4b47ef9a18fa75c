#pragma once
// A test fixture with one private X desktop for all the tests of its suite.

#include "Platform/Linux/LinuxTestSupport.hpp"
#include "Platform/Linux/X11TestSession.hpp"

#include <gtest/gtest.h>

namespace velto::test {

class X11SessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { session_ = X11TestSession::start().release(); }
    static void TearDownTestSuite() {
        delete session_;
        session_ = nullptr;
    }
    // Skips the test where Xvfb or openbox is missing; fails it where they are there but did not start.
    void SetUp() override {
        ensureApplication();
        if (!session_) {
            ASSERT_FALSE(X11TestSession::isAvailable()) << "the X session did not start";
            GTEST_SKIP() << "Xvfb and openbox are needed";
        }
    }

    static inline X11TestSession* session_ = nullptr;
};

} // namespace velto::test
