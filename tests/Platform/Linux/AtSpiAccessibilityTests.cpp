// Other applications' menus through AT-SPI2, against a real one: a Qt application with a menu bar on a
// private X desktop, an accessibility bus started by at-spi-bus-launcher on a private session bus, and the
// menu source's own walk and press over them.

#include "Index/MenuBarIndex.hpp"
#include "Platform/Linux/AtSpiAccessibility.hpp"
#include "Platform/Linux/EwmhAccessibility.hpp"
#include "Platform/Linux/PrivateSessionBus.hpp"
#include "Platform/Linux/SimForwardingPlatform.hpp"
#include "Platform/Linux/X11SessionTest.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velto {
namespace {

using test::processEventsUntil;
using Captured = MenuBarIndex::CapturedMenuItem;

constexpr const char* busLauncher = "/usr/libexec/at-spi-bus-launcher";

// The simulated platform reading menus through the accessibility service under test.
class AtSpiPlatform final : public test::SimForwardingPlatform {
public:
    AtSpiPlatform(SimPlatform& sim, Accessibility& accessibility)
        : SimForwardingPlatform(sim), accessibility_(accessibility) {}
    Accessibility& accessibility() override { return accessibility_; }

private:
    Accessibility& accessibility_;
};

class AtSpiAccessibilityTest : public test::X11SessionTest {
protected:
    static void SetUpTestSuite() {
        X11SessionTest::SetUpTestSuite();
        if (!session_ || ::access(busLauncher, X_OK) != 0) {
            return;
        }
        test::ensureApplication();
        bus_ = test::PrivateSessionBus::start().release();
        if (!bus_) {
            return;
        }
        // The launcher keeps its bus's socket in the runtime folder; this one is the test's own.
        runtime_ = new test::TemporaryFolder;
        ::chmod(runtime_->path().c_str(), 0700);
        const std::vector<std::string> environment{
            "PATH=/usr/bin:/bin", "HOME=" + runtime_->path(), "XDG_RUNTIME_DIR=" + runtime_->path(),
            "DBUS_SESSION_BUS_ADDRESS=" + bus_->address(), "DISPLAY=" + session_->display()};
        launcher_ = test::spawnProcess({busLauncher, "--launch-immediately"}, environment);
        int fds[2];
        if (launcher_ <= 0 || ::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
            return;
        }
        auto appEnvironment = environment;
        appEnvironment.push_back("QT_QPA_PLATFORM=xcb");
        appEnvironment.push_back("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1");
        application_ =
            test::spawnProcess({VELTO_MENU_TEST_APP, std::to_string(fds[1])}, appEnvironment, {fds[1]});
        ::close(fds[1]);
        reports_ = fds[0];
    }

    static void TearDownTestSuite() {
        test::stopProcess(application_);
        // Without its session bus the launcher stops its own bus and waits for it; a signal would leave
        // that bus to whoever adopts it.
        delete bus_;
        for (int i = 0; i < 200 && launcher_ > 0 && ::waitpid(launcher_, nullptr, WNOHANG) == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        test::stopProcess(launcher_);
        if (reports_ >= 0) {
            ::close(reports_);
        }
        delete runtime_;
        application_ = launcher_ = 0;
        reports_ = -1;
        bus_ = nullptr;
        runtime_ = nullptr;
        X11SessionTest::TearDownTestSuite();
    }

    void SetUp() override {
        X11SessionTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        if (::access(busLauncher, X_OK) != 0) {
            GTEST_SKIP() << "at-spi2-core is needed";
        }
        ASSERT_TRUE(bus_ && launcher_ > 0 && application_ > 0)
            << "the accessibility bus or the application did not start";
        accessibility_ = std::make_unique<AtSpiAccessibility>(bus_->address());
        platform_ = std::make_unique<AtSpiPlatform>(sim_, *accessibility_);
        // The application registers with the accessibility bus once its window is up.
        ASSERT_TRUE(processEventsUntil([&] {
            return !MenuBarIndex::walkSynchronously(application_).empty();
        })) << "the test application's menus never appeared on the accessibility bus";
        readReports();
    }

    // The lines the application wrote since the last call.
    static std::vector<std::string> readReports() {
        static std::string pending;
        char buffer[512];
        ssize_t n;
        while ((n = ::read(reports_, buffer, sizeof buffer)) > 0) {
            pending.append(buffer, static_cast<std::size_t>(n));
        }
        std::vector<std::string> lines;
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            lines.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
        return lines;
    }

    static std::vector<std::string> reportsUntilOne() {
        std::vector<std::string> lines;
        processEventsUntil([&] {
            auto more = readReports();
            lines.insert(lines.end(), more.begin(), more.end());
            return !lines.empty();
        });
        return lines;
    }

    SimPlatform sim_;
    std::unique_ptr<AtSpiAccessibility> accessibility_;
    std::unique_ptr<AtSpiPlatform> platform_;

    static inline test::PrivateSessionBus* bus_ = nullptr;
    static inline test::TemporaryFolder* runtime_ = nullptr;
    static inline int launcher_ = 0;
    static inline int application_ = 0;
    static inline int reports_ = -1;
};

TEST_F(AtSpiAccessibilityTest, TheWalkTakesEveryEnabledItemWithItsPathAndShortcut) {
    // Position 0 of the menu bar is the stand-in for the leftmost menu, so File is 1; the separator in
    // File still counts for the positions after it; Print is disabled; the disabled submenu Transform is
    // walked all the same. Control is ⌃ with no ⌘, Meta (Super) is ⌘.
    const std::vector<Captured> expected{
        {"New", {"File"}, {1, 0}, "⌃N"},
        {"Export", {"File"}, {1, 1}, "⌃⇧E"},
        {"Notes", {"File", "Recent"}, {1, 4, 0}, std::nullopt},
        {"Letters", {"File", "Recent"}, {1, 4, 1}, "F5"},
        {"Undo", {"Edit"}, {2, 0}, "⌃Z"},
        {"Wrap Lines", {"Edit"}, {2, 1}, std::nullopt},
        {"Upper Case", {"Edit", "Transform"}, {2, 2, 0}, "⌘U"},
    };
    EXPECT_EQ(MenuBarIndex::walkSynchronously(application_), expected);
}

TEST_F(AtSpiAccessibilityTest, PressingAnItemTriggersItInTheApplication) {
    ASSERT_TRUE(MenuBarIndex::pressSynchronously(application_, {1, 4, 1}, {"File", "Recent", "Letters"}));
    EXPECT_EQ(reportsUntilOne(), std::vector<std::string>{"Letters"});
    // A stale position is found again by its title.
    ASSERT_TRUE(MenuBarIndex::pressSynchronously(application_, {1, 0}, {"File", "Export"}));
    EXPECT_EQ(reportsUntilOne(), std::vector<std::string>{"Export"});
    // An item that is not there presses nothing.
    EXPECT_FALSE(MenuBarIndex::pressSynchronously(application_, {1, 9}, {"File", "Close"}));
}

TEST_F(AtSpiAccessibilityTest, ACaptureOffersTheItemsAndRunningOnePressesIt) {
    auto frontmost = std::make_shared<RunningApplication>();
    frontmost->instance = 1;
    frontmost->processIdentifier = application_;
    frontmost->localizedName = "Menu Test";
    MenuBarIndex index;
    index.capture(frontmost);
    sim_.runUntilIdle();

    const auto key = "menu:pid:" + std::to_string(application_) + ":";
    std::vector<std::string> ids;
    for (const auto& item : index.items()) {
        ids.push_back(item.id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{key + "File▸New", key + "File▸Export", key + "File▸Recent▸Notes",
                                             key + "File▸Recent▸Letters", key + "Edit▸Undo",
                                             key + "Edit▸Wrap Lines", key + "Edit▸Transform▸Upper Case"}));
    ASSERT_EQ(index.items().size(), 7u);
    const auto& letters = index.items()[3];
    EXPECT_EQ(letters.subtitle, "Menu Test ▸ File ▸ Recent");
    EXPECT_EQ(letters.accessory, "F5");
    EXPECT_EQ(index.items()[2].accessory, "Menu");

    letters.run();
    sim_.advance(MenuBarIndex::pressDelay);
    sim_.runUntilIdle();
    EXPECT_EQ(reportsUntilOne(), std::vector<std::string>{"Letters"});
}

TEST_F(AtSpiAccessibilityTest, GtkShapedMenusHoldingTheirItemsReadTheSame) {
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0);
    const int pid = test::spawnProcess(
        {"/usr/bin/python3", VELTO_FIXTURES "/atspi/gtk_shaped_menus.py", std::to_string(fds[1])},
        {"PATH=/usr/bin:/bin", "DBUS_SESSION_BUS_ADDRESS=" + bus_->address()}, {fds[1]});
    ::close(fds[1]);
    ASSERT_GT(pid, 0);
    const std::vector<Captured> expected{
        {"New", {"File"}, {1, 0}, "⌃N"},
        {"Notes", {"File", "Open Recent"}, {1, 2, 0}, std::nullopt},
        {"About", {"Help"}, {2, 0}, std::nullopt},
    };
    std::vector<Captured> items;
    EXPECT_TRUE(processEventsUntil([&] {
        items = MenuBarIndex::walkSynchronously(pid);
        return !items.empty();
    }));
    EXPECT_EQ(items, expected);
    EXPECT_TRUE(MenuBarIndex::pressSynchronously(pid, {1, 2, 0}, {"File", "Open Recent", "Notes"}));
    std::string pressed;
    processEventsUntil([&] {
        char buffer[64];
        const auto n = ::read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            pressed.append(buffer, static_cast<std::size_t>(n));
        }
        return pressed.find('\n') != std::string::npos;
    });
    EXPECT_EQ(pressed, "Notes\n");
    test::stopProcess(pid);
    ::close(fds[0]);
}

TEST_F(AtSpiAccessibilityTest, AnApplicationThatStopsAnsweringGivesNothingAndHoldsNothingUp) {
    ::kill(application_, SIGSTOP);
    const auto items = MenuBarIndex::walkSynchronously(application_);
    const bool pressed = MenuBarIndex::pressSynchronously(application_, {1, 0}, {"File", "New"});
    ::kill(application_, SIGCONT);
    EXPECT_TRUE(items.empty());
    EXPECT_FALSE(pressed);
    // Once it answers again, so do its menus.
    EXPECT_TRUE(
        processEventsUntil([&] { return MenuBarIndex::walkSynchronously(application_).size() == 7; }));
}

TEST_F(AtSpiAccessibilityTest, AProcessNotOnTheAccessibilityBusHasNoMenus) {
    const int other = session_->spawnApplication();
    AXValue value;
    EXPECT_EQ(accessibility_->applicationElement(other)->copyAttributeValue(AXName::menuBar, value),
              AXError::noValue);
    EXPECT_TRUE(MenuBarIndex::walkSynchronously(other).empty());
}

TEST_F(AtSpiAccessibilityTest, WithAccessibilityOffMenusAreEmptyWhileWindowsAndTrustStay) {
    // A session bus with no accessibility bus on it: AT-SPI turned off.
    auto bare = test::PrivateSessionBus::start();
    ASSERT_TRUE(bare);
    auto raises = std::make_shared<RaiseRequests>();
    auto ewmh = EwmhAccessibility::create(raises, std::make_unique<AtSpiAccessibility>(bare->address()),
                                          session_->display());
    ASSERT_TRUE(ewmh);
    AtSpiPlatform off(sim_, *ewmh);
    AtSpiAccessibility menusOnly(bare->address());
    EXPECT_FALSE(menusOnly.isProcessTrusted());

    EXPECT_TRUE(MenuBarIndex::walkSynchronously(application_).empty());
    // The window search and the key listener ask the same service: both are untouched.
    EXPECT_TRUE(ewmh->isProcessTrusted());
    ASSERT_TRUE(processEventsUntil([&] {
        AXValue windows;
        ewmh->applicationElement(application_)->copyAttributeValue(AXName::windows, windows);
        return windows.asElements() && !windows.asElements()->empty();
    }));
    AXValue windows;
    ewmh->applicationElement(application_)->copyAttributeValue(AXName::windows, windows);
    AXValue title;
    windows.asElements()->front()->copyAttributeValue(AXName::title, title);
    EXPECT_EQ(title.asString() ? *title.asString() : "", "Menu test");
}

} // namespace
} // namespace velto
