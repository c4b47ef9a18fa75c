// The screen notices against a real X server: Xvfb's RandR takes new modes, so a mode change is a real
// screen, CRTC and output change; its MIT-SCREEN-SAVER extension is turned on and off as DPMS would.

#include "Platform/Linux/X11ScreenNotices.hpp"

#include "Platform/Linux/X11SessionTest.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace velto {
namespace {

using test::processEventsUntil;

constexpr const char* xrandr = "/usr/bin/xrandr";

class X11ScreenNoticesTest : public test::X11SessionTest {
protected:
    void SetUp() override {
        X11SessionTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        notices_ = X11ScreenNotices::create(sim_.workspace(), session_->display());
        ASSERT_TRUE(notices_);
        subscriptions_.push_back(sim_.workspace().screenParametersChanged.connect([this] { ++changes_; }));
        subscriptions_.push_back(sim_.workspace().screensDidWake.connect([this] { ++wakes_; }));
        connection_ = xcb_connect(session_->display().c_str(), nullptr);
        ASSERT_FALSE(xcb_connection_has_error(connection_));
    }

    void TearDown() override {
        if (connection_) {
            xcb_disconnect(connection_);
        }
    }

    // Runs xrandr on the test's display; whether it succeeded.
    bool runXrandr(const std::vector<std::string>& arguments) {
        std::vector<std::string> command{xrandr};
        command.insert(command.end(), arguments.begin(), arguments.end());
        const int pid = test::spawnProcess(command, {"DISPLAY=" + session_->display()});
        int status = 0;
        return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // What a client (xset, a DPMS change) does to the screen saver.
    void forceScreenSaver(bool on) {
        xcb_force_screen_saver(connection_, on ? XCB_SCREEN_SAVER_ACTIVE : XCB_SCREEN_SAVER_RESET);
        xcb_flush(connection_);
    }

    SimPlatform sim_;
    std::unique_ptr<X11ScreenNotices> notices_;
    std::vector<Subscription> subscriptions_;
    xcb_connection_t* connection_ = nullptr;
    int changes_ = 0;
    int wakes_ = 0;
};

TEST_F(X11ScreenNoticesTest, AModeChangeTellsTheScreensChangedAndNothingElse) {
    if (::access(xrandr, X_OK) != 0) {
        GTEST_SKIP() << "xrandr is needed";
    }
    // Two modes of Xvfb's one output, switched between: each switch changes the screen and its CRTC.
    const std::vector<std::pair<std::string, std::vector<std::string>>> modes{
        {"640x480_test", {"25.175", "640", "656", "752", "800", "480", "490", "492", "525"}},
        {"800x600_test", {"40.000", "800", "840", "968", "1056", "600", "601", "605", "628"}},
    };
    for (const auto& [name, timings] : modes) {
        std::vector<std::string> arguments{"--newmode", name};
        arguments.insert(arguments.end(), timings.begin(), timings.end());
        ASSERT_TRUE(runXrandr(arguments));
        ASSERT_TRUE(runXrandr({"--addmode", "screen", name}));
    }
    EXPECT_EQ(changes_, 0);
    for (const auto& mode : modes) {
        const int before = changes_;
        ASSERT_TRUE(runXrandr({"--output", "screen", "--mode", mode.first}));
        EXPECT_TRUE(processEventsUntil([&] { return changes_ > before; })) << mode.first;
    }
    EXPECT_EQ(wakes_, 0);
}

TEST_F(X11ScreenNoticesTest, TheScreensWakeWhenTheScreenSaverGoesOffAfterBeingOn) {
    forceScreenSaver(true);
    forceScreenSaver(false);
    ASSERT_TRUE(processEventsUntil([&] { return wakes_ == 1; }));
    // Reset while already off is no wake; the next on and off is. Once that one is told, the reset before
    // it has been read too.
    forceScreenSaver(false);
    forceScreenSaver(true);
    forceScreenSaver(false);
    ASSERT_TRUE(processEventsUntil([&] { return wakes_ >= 2; }));
    EXPECT_EQ(wakes_, 2);
    EXPECT_EQ(changes_, 0);
}

} // namespace
} // namespace velto
