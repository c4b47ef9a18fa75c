#include "Platform/Linux/BackendCandidate.hpp"
#include "Platform/Linux/InputDeviceAccess.hpp"

#include "Platform/Linux/InstanceRegistry.hpp"
#include "Platform/Linux/LinuxFileSystem.hpp"
#include "Platform/Linux/LinuxProcesses.hpp"
#include "Platform/Linux/LinuxServices.hpp"
#include "Platform/Linux/QtExecutor.hpp"
#include "Platform/Linux/SystemClock.hpp"
#include "Platform/Linux/ThreadPoolRunner.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include "Platform/Linux/LinuxTestSupport.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace velto {
namespace {

// A service small enough to fake: each backend says which it is.
class Greeter {
public:
    virtual ~Greeter() = default;
    virtual std::string name() const = 0;
};

class NamedGreeter final : public Greeter {
public:
    explicit NamedGreeter(std::string name) : name_(std::move(name)) {}
    std::string name() const override { return name_; }

private:
    std::string name_;
};

TEST(BackendCandidate, TheFirstAvailableCandidateIsChosenAndLoggedOnce) {
    struct Case {
        bool firstAvailable;
        bool secondAvailable;
        std::string chosen;
        std::vector<std::string> tried;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {true, true, "EWMH", {"EWMH"}, "greeter: EWMH"},
        {false, true, "D-Bus", {"EWMH", "D-Bus"}, "greeter: D-Bus (not on this desktop: EWMH)"},
        {false,
         false,
         "unavailable",
         {"EWMH", "D-Bus", "unavailable"},
         "greeter: unavailable (not on this desktop: EWMH, D-Bus)"},
    };
    for (const auto& c : cases) {
        SimLogging logging;
        std::vector<std::string> tried;
        auto candidate = [&tried](std::string name, bool available) {
            return BackendCandidate<Greeter>{name, [&tried, name, available]() -> std::unique_ptr<Greeter> {
                                                 tried.push_back(name);
                                                 if (!available) {
                                                     return nullptr;
                                                 }
                                                 return std::make_unique<NamedGreeter>(name);
                                             }};
        };
        const std::vector<BackendCandidate<Greeter>> candidates = {
            candidate("EWMH", c.firstAvailable),
            candidate("D-Bus", c.secondAvailable),
            candidate("unavailable", true),
        };
        auto chosen = chooseBackend(logging, "greeter", candidates);
        ASSERT_NE(chosen, nullptr) << c.chosen;
        EXPECT_EQ(chosen->name(), c.chosen);
        // Nothing after the chosen one is made: a backend may open connections as it is made.
        EXPECT_EQ(tried, c.tried) << c.chosen;
        auto entries = logging.entries();
        ASSERT_EQ(entries.size(), 1u) << c.chosen;
        EXPECT_EQ(entries[0].subsystem, "app.velto.Velto");
        EXPECT_EQ(entries[0].category, "platform");
        EXPECT_EQ(entries[0].level, LogLevel::info);
        EXPECT_EQ(entries[0].message, c.logged);
    }
}

TEST(LinuxServices, EachFactoryLogsItsChoiceThroughTheGivenLog) {
    const char* seat = std::getenv("XDG_SEAT");
    if (seat && *seat && InputDeviceAccess::mayReadDevices() && InputDeviceAccess::mayWriteUinput()) {
        GTEST_SKIP() << "this machine's keyboards may be tapped, so the event tap would be a real one";
    }
    test::ensureApplication();
    test::TemporaryFolder folder;
    QtExecutor executor;
    SystemClock clock;
    SimLogging logging;
    LinuxFileSystem files;
    LinuxProcesses processes;
    ThreadPoolRunner userInitiated("userInitiated", false, 1);
    ThreadPoolRunner shell("shell", false, 1);
    ThreadPoolRunner scripts("scripts", false, 1);
    InstanceRegistry instances(folder / "instances", "app.velto.Velto", "Velto");
    LinuxServiceContext context{executor,         clock,  logging, files,     processes,
                                userInitiated,    shell,  scripts, instances, folder / "config",
                                "/usr/bin/velto", nullptr};

    // Without a display the window manager's list is not there to be had, whatever session runs the tests.
    const char* display = std::getenv("DISPLAY");
    const std::string savedDisplay = display ? display : "";
    ::unsetenv("DISPLAY");
    auto tap = LinuxServices::makeEventTap(context);
    auto windows = LinuxServices::makeWindowList(context);
    if (display) {
        ::setenv("DISPLAY", savedDisplay.c_str(), 1);
    }
    auto defaults = LinuxServices::makeUserDefaults(context);
    std::string reason;
    EXPECT_EQ(tap->create([](const TapEvent&) { return TapDecision{}; }, &reason), nullptr);
    EXPECT_EQ(reason, "No event tap is available on this desktop.");
    EXPECT_EQ(windows->onScreenWindows(true), std::nullopt);
    defaults->set("searchEngine", "duckDuckGo");
    EXPECT_TRUE(test::readFile(folder / "config/velto/app.velto.Velto.plist").has_value());
    EXPECT_EQ(logging.messages("platform"),
              (std::vector<std::string>{"event tap: unavailable (not on this desktop: input devices, X11)",
                                        "window list: unavailable (not on this desktop: EWMH)",
                                        "user defaults: property lists"}));
}

} // namespace
} // namespace velto
