#include "Platform/Linux/LinuxInputMonitoring.hpp"

#include "Platform/Linux/InputDeviceAccess.hpp"
#include "Platform/Sim/SimLogging.hpp"

#include <gtest/gtest.h>

using namespace velto;

TEST(LinuxInputMonitoringTest, ListensAndPostsWithTheDevicesOrTheXDisplayAndSaysWhatToRunOtherwise) {
    struct Case {
        const char* name;
        bool readDevices;
        bool writeUinput;
        bool xDisplay;
        bool xTest;
        InputMonitoringAccess access;
        bool mayPost;
    };
    const Case cases[] = {
        {"input group", true, true, false, false, InputMonitoringAccess::granted, true},
        {"X11 alone", false, false, true, true, InputMonitoringAccess::granted, true},
        {"X without XTest", false, false, true, false, InputMonitoringAccess::granted, false},
        {"devices readable, uinput not", true, false, false, false, InputMonitoringAccess::granted, false},
        {"neither", false, false, false, false, InputMonitoringAccess::denied, false},
    };
    for (const auto& c : cases) {
        SimLogging log;
        LinuxInputMonitoring::Means means;
        means.mayReadDevices = [&] { return c.readDevices; };
        means.mayWriteUinput = [&] { return c.writeUinput; };
        means.xDisplay = c.xDisplay;
        means.xTest = c.xTest;
        LinuxInputMonitoring monitoring(means, log);
        EXPECT_EQ(monitoring.access(), c.access) << c.name;
        EXPECT_EQ(monitoring.mayPost(), c.mayPost) << c.name;
        const bool allowed = c.access == InputMonitoringAccess::granted && c.mayPost;
        EXPECT_EQ(monitoring.refusal(), allowed ? "" : InputDeviceAccess::howToGrant) << c.name;
        monitoring.requestAccess();
        EXPECT_EQ(log.messages("hotkey"), allowed ? std::vector<std::string>{}
                                                  : std::vector<std::string>{InputDeviceAccess::howToGrant})
            << c.name;
    }
}

TEST(LinuxInputMonitoringTest, CapsLockGoesThroughXkbThenTheVirtualKeyboardAndFailsWithNeither) {
    SimLogging log;
    std::vector<std::string> calls;
    LinuxInputMonitoring::Means means;
    LinuxInputMonitoring none(means, log);
    EXPECT_FALSE(none.setCapsLockState(false));

    bool xkbWorks = true;
    means.setCapsLockThroughXkb = [&](bool on) {
        calls.push_back(on ? "xkb on" : "xkb off");
        return xkbWorks;
    };
    means.setCapsLockThroughUinput = [&](bool on) {
        calls.push_back(on ? "uinput on" : "uinput off");
        return true;
    };
    LinuxInputMonitoring both(means, log);
    EXPECT_TRUE(both.setCapsLockState(false));
    xkbWorks = false;
    EXPECT_TRUE(both.setCapsLockState(true));
    EXPECT_EQ(calls, (std::vector<std::string>{"xkb off", "xkb on", "uinput on"}));
}

TEST(InputDeviceAccessTest, ReadsTheRightsOfTheFilesThemselves) {
    char folder[] = "/tmp/velto-input-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    const std::string dir = folder;
    EXPECT_TRUE(InputDeviceAccess::hasInputDevices(dir));
    EXPECT_FALSE(InputDeviceAccess::mayReadDevices(dir)); // no event device at all
    const std::string device = dir + "/event3";
    FILE* f = std::fopen(device.c_str(), "w");
    ASSERT_TRUE(f);
    std::fclose(f);
    EXPECT_TRUE(InputDeviceAccess::mayReadDevices(dir));
    EXPECT_TRUE(InputDeviceAccess::mayWriteUinput(device));
    EXPECT_FALSE(InputDeviceAccess::mayWriteUinput(dir + "/uinput"));
    std::remove(device.c_str());
    rmdir(folder);
    EXPECT_FALSE(InputDeviceAccess::hasInputDevices(dir));
}
