#include "Platform/Linux/InstanceRegistry.hpp"
#include "Platform/Linux/LinuxLocale.hpp"
#include "Platform/Linux/LinuxLoginItems.hpp"
#include "Platform/Linux/LinuxPlatform.hpp"
#include "Platform/Linux/LinuxScreens.hpp"
#include "Platform/Linux/LinuxUserNotifications.hpp"
#include "Platform/Linux/LinuxWorkspace.hpp"

#include "Platform/Linux/LinuxTestSupport.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include <unicode/locid.h>

namespace velto {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnvironment;
using test::TemporaryFolder;

TEST(LinuxLoginItems, TheAutostartEntryComesAndGoes) {
    TemporaryFolder folder;
    LinuxLoginItems items(folder / "autostart", "/opt/Velto/bin/velto");
    EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
    EXPECT_EQ(items.registerItem(), std::nullopt);
    EXPECT_EQ(items.status(), LoginItemStatus::enabled);
    EXPECT_EQ(test::readFile(folder / "autostart/velto.desktop"),
              std::string("[Desktop Entry]\nType=Application\nName=Velto\nExec=\"/opt/Velto/bin/velto\"\n"
                          "Terminal=false\nX-GNOME-Autostart-enabled=true\n"));
    EXPECT_EQ(items.unregisterItem(), std::nullopt);
    EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
    // Unregistering what is not registered is no failure.
    EXPECT_EQ(items.unregisterItem(), std::nullopt);
}

TEST(LinuxLoginItems, TheExecutablePathCannotBecomeAnotherCommand) {
    struct Case {
        std::string path;
        std::optional<std::string> exec;
    };
    const std::vector<Case> cases = {
        {"/usr/bin/velto", "\"/usr/bin/velto\""},
        {"/home/a b/velto", "\"/home/a b/velto\""},
        {"/x/$(rm -rf ~)/velto", "\"/x/\\\\$(rm -rf ~)/velto\""},
        {"/x/`id`\"q\"/v", "\"/x/\\\\`id\\\\`\\\\\"q\\\\\"/v\""},
        {"/x/back\\slash", "\"/x/back\\\\\\\\slash\""},
        {"/x/100%/velto %u", "\"/x/100%%/velto %%u\""},
        {"/x/line\nbreak", std::nullopt},
        {"/x/not \x8b UTF-8", std::nullopt}, // found by fuzzing: no entry reader would give it back
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinuxLoginItems::execValue(c.path), c.exec) << c.path;
    }
    TemporaryFolder folder;
    LinuxLoginItems items(folder / "autostart", "/x/line\nbreak");
    EXPECT_TRUE(items.registerItem().has_value());
    EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
}

// The locale alone is read without the calendar and the zone, and is the one the whole answer holds.
TEST(LinuxLocale, TheLocaleAloneIsTheOneOfTheWholeAnswer) {
    const icu::Locale before = icu::Locale::getDefault();
    LinuxLocale locale;
    for (const char* name : {"de_DE", "ja_JP@calendar=japanese", "en_US_POSIX"}) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(name), status);
        ASSERT_TRUE(U_SUCCESS(status));
        EXPECT_EQ(locale.localeIdentifier(), name);
        EXPECT_EQ(locale.current().localeIdentifier, name);
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(before, status);
}

TEST(LinuxLocale, TimeZoneFromTheEnvironmentThenTheSystemLink) {
    TemporaryFolder folder;
    fs::create_symlink("/usr/share/zoneinfo/Europe/Berlin", folder / "localtime");
    fs::create_symlink("../usr/share/zoneinfo/posix/Asia/Tokyo", folder / "posix-localtime");
    test::writeFile(folder / "timezone", "America/Chicago\n");
    struct Case {
        std::optional<std::string> tz;
        std::string localtime;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, folder / "localtime", "Europe/Berlin"},
        {std::nullopt, folder / "posix-localtime", "Asia/Tokyo"},
        {std::string("Pacific/Auckland"), folder / "localtime", "Pacific/Auckland"},
        {std::string(":America/New_York"), folder / "localtime", "America/New_York"},
        {std::string(":/usr/share/zoneinfo/Africa/Lagos"), folder / "localtime", "Africa/Lagos"},
        {std::string(""), folder / "localtime", "Europe/Berlin"},
        {std::nullopt, folder / "missing", "America/Chicago"},
    };
    for (const auto& c : cases) {
        ScopedEnvironment tz("TZ", c.tz);
        LinuxLocale locale(c.localtime, folder / "timezone");
        EXPECT_EQ(locale.current().timeZoneIdentifier, c.expected) << c.localtime;
    }
    ScopedEnvironment tz("TZ", std::nullopt);
    EXPECT_EQ(LinuxLocale(folder / "missing", folder / "missing").timeZoneIdentifier(), "UTC");
}

TEST(LinuxScreens, QtRectanglesFlipAgainstThePrimaryScreen) {
    const Rect primary{{0, 0}, {1920, 1080}};
    // The primary screen itself, its area below a 25-point top bar, and a screen to its right that is taller.
    EXPECT_EQ(LinuxScreens::flipped(primary, primary), primary);
    EXPECT_EQ(LinuxScreens::flipped(Rect{{0, 25}, {1920, 1055}}, primary), (Rect{{0, 0}, {1920, 1055}}));
    EXPECT_EQ(LinuxScreens::flipped(Rect{{1920, -200}, {1280, 1400}}, primary),
              (Rect{{1920, -120}, {1280, 1400}}));
    // A primary screen that is not at Qt's origin is still the program's origin.
    const Rect offset{{100, 50}, {800, 600}};
    EXPECT_EQ(LinuxScreens::flipped(offset, offset), (Rect{{0, 0}, {800, 600}}));
}

TEST(LinuxUserNotifications, MarkupInTextsIsEscaped) {
    EXPECT_EQ(LinuxUserNotifications::escapedForMarkup("a < b && c > d <b>bold</b>"),
              "a &lt; b &amp;&amp; c &gt; d &lt;b&gt;bold&lt;/b&gt;");
    EXPECT_EQ(LinuxUserNotifications::escapedForMarkup("plain"), "plain");
}

class LinuxPlatformTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApplication(); }
    TemporaryFolder folder;
    ScopedEnvironment config{"XDG_CONFIG_HOME", folder / "config"};
    ScopedEnvironment data{"XDG_DATA_HOME", folder / "data"};
};

TEST_F(LinuxPlatformTest, RunnersHaveTheirKinds) {
    LinuxPlatform platform;
    struct Case {
        RunnerKind kind;
        std::string name;
        bool serial;
    };
    const std::vector<Case> cases = {
        {RunnerKind::userInitiated, "userInitiated", false},
        {RunnerKind::shell, "app.velto.Velto.shell", false},
        {RunnerKind::appleScript, "app.velto.Velto.applescript", true},
        {RunnerKind::scripts, "app.velto.Velto.scripts", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform.runner(c.kind).name(), c.name);
        EXPECT_EQ(platform.runner(c.kind).isSerial(), c.serial) << c.name;
    }
}

TEST_F(LinuxPlatformTest, TaskAndReplyComesBackOnTheMainThread) {
    LinuxPlatform platform;
    const auto mainThread = std::this_thread::get_id();
    std::optional<bool> workOffMain;
    std::optional<bool> replyOnMain;
    std::thread::id workThread;
    postTaskAndReply(
        platform.runner(RunnerKind::userInitiated), platform.executor(),
        [&] {
            workThread = std::this_thread::get_id();
            return 41;
        },
        [&](int value) { replyOnMain = std::this_thread::get_id() == mainThread && value == 41; });
    EXPECT_TRUE(test::processEventsUntil([&] { return replyOnMain.has_value(); }));
    workOffMain = workThread != mainThread;
    EXPECT_EQ(workOffMain, true);
    EXPECT_EQ(replyOnMain, true);
}

TEST_F(LinuxPlatformTest, DefaultsLiveUnderTheConfigurationHome) {
    {
        LinuxPlatform platform;
        platform.userDefaults().set("searchEngine", "duckDuckGo");
    }
    EXPECT_TRUE(fs::exists(folder / "config/velto/app.velto.Velto.plist"));
    LinuxPlatform platform;
    EXPECT_EQ(platform.userDefaults().string("searchEngine"), "duckDuckGo");
    EXPECT_EQ(platform.fileSystem().applicationSupportDirectory(), folder / "data");
    EXPECT_EQ(platform.application().bundleIdentifier(), "app.velto.Velto");
}

TEST_F(LinuxPlatformTest, ServicesWithoutACounterpartAnswerHonestly) {
    LinuxPlatform platform;
    std::string reason;
    EXPECT_EQ(platform.eventTap().create([](const TapEvent&) { return TapDecision{}; }, &reason), nullptr);
    EXPECT_EQ(reason, "No event tap is available on this desktop.");
    EXPECT_FALSE(platform.appleScript().isAvailable());
    EXPECT_EQ(platform.appleScript().run("return 1"), std::nullopt);
    EXPECT_FALSE(platform.accessibility().isProcessTrusted());
    EXPECT_EQ(platform.accessibility().applicationElement(1), nullptr);
    EXPECT_EQ(platform.windowList().onScreenWindows(true), std::nullopt);
    EXPECT_FALSE(platform.keyEvents().postKey(9, true, 0));
    EXPECT_EQ(platform.inputMonitoring().access(), InputMonitoringAccess::unknown);
    EXPECT_EQ(platform.keyboardLayout().characters(0), "a");
    EXPECT_EQ(platform.keyboardLayout().characters(36), std::nullopt);
    EXPECT_FALSE(platform.audioDevices().isAvailable());
    EXPECT_FALSE(platform.systemServices().lockScreen());
    EXPECT_EQ(platform.wifi().isPoweredOn(), std::nullopt);
    EXPECT_TRUE(platform.workspace().runningApplications().empty());

    std::optional<int> answer;
    platform.alerts().runModal(AlertRequest{"Run?", "", AlertStyle::warning, {"Run", "Cancel"}},
                               [&](int index) { answer = index; });
    EXPECT_FALSE(answer); // asynchronous, like a real alert
    EXPECT_TRUE(test::processEventsUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer, -1);

    // Without a graphical application: one stand-in screen and a clipboard of this process.
    ASSERT_EQ(platform.screens().screens().size(), 1u);
    EXPECT_EQ(platform.screens().mainScreen()->frame, (Rect{{0, 0}, {1920, 1080}}));
    auto before = platform.pasteboard().changeCount();
    EXPECT_EQ(platform.pasteboard().string(), std::nullopt);
    EXPECT_TRUE(platform.pasteboard().setString("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"));
    EXPECT_EQ(platform.pasteboard().string(), "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA");
    EXPECT_GT(platform.pasteboard().changeCount(), before);
}

TEST_F(LinuxPlatformTest, OpeningAnswersOnTheMainThreadWithTheOpenersStatus) {
    QtExecutor executor;
    LinuxProcesses processes;
    ThreadPoolRunner shell("shell", false, ThreadPoolRunner::unbounded);
    struct Case {
        std::string opener;
        bool opened;
    };
    const std::vector<Case> cases = {{"/bin/true", true}, {"/bin/false", false}, {folder / "missing", false}};
    for (const auto& c : cases) {
        InstanceRegistry instances(folder / "instances", "app.velto.Velto", "Velto");
        LinuxWorkspace workspace(executor, shell, processes, instances, c.opener);
        std::optional<bool> opened;
        workspace.openURL("https://example.com/?q=a b&c", [&](bool ok) { opened = ok; });
        EXPECT_TRUE(test::processEventsUntil([&] { return opened.has_value(); })) << c.opener;
        EXPECT_EQ(opened, c.opened) << c.opener;
    }
}

TEST_F(LinuxPlatformTest, ADesktopEntryStartsItsProgramWithItsArguments) {
    QtExecutor executor;
    LinuxProcesses processes;
    ThreadPoolRunner shell("shell", false, ThreadPoolRunner::unbounded);
    InstanceRegistry instances(folder / "instances", "app.velto.Velto", "Velto");
    LinuxWorkspace workspace(executor, shell, processes, instances);
    fs::create_directories(folder / "bin");
    test::writeFile(folder / "bin/record",
                    "#!/bin/sh\nprintf '%s|' \"$@\" > \"$1.tmp\" && /bin/mv \"$1.tmp\" \"$1\"\n");
    fs::permissions(folder / "bin/record", fs::perms::owner_all);
    ScopedEnvironment path{"PATH", "relative:" + folder / "bin"};

    struct Case {
        std::string exec;
        bool started;
        std::string recorded; // empty: nothing may have run
    };
    const std::string output = folder / "out";
    const std::vector<Case> cases = {
        {"record " + output + " \"two words\" 100%% $HOME;x %U", true, output + "|two words|100%|$HOME;x|"},
        {folder / "bin/record" + " " + output + " %f", true, output + "|"},
        {"missing " + output, false, ""},
        {"bin/record " + output, false, ""},
        {"record \"" + output, false, ""},
    };
    for (const auto& c : cases) {
        fs::remove(output);
        test::writeFile(folder / "app.desktop",
                        "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + c.exec);
        std::optional<bool> started;
        workspace.openApplication(folder / "app.desktop", OpenConfiguration{},
                                  [&](bool ok) { started = ok; });
        EXPECT_FALSE(started); // asynchronous
        EXPECT_TRUE(test::processEventsUntil([&] { return started.has_value(); })) << c.exec;
        EXPECT_EQ(started, c.started) << c.exec;
        if (c.started) {
            EXPECT_TRUE(test::processEventsUntil([&] { return fs::exists(output); })) << c.exec;
            EXPECT_EQ(test::readFile(output), c.recorded) << c.exec;
        } else {
            EXPECT_FALSE(fs::exists(output)) << c.exec;
        }
    }

    // Not a desktop entry: nothing runs here.
    std::optional<bool> opened;
    workspace.openApplication(folder / "Some.app", OpenConfiguration{}, [&](bool ok) { opened = ok; });
    EXPECT_TRUE(test::processEventsUntil([&] { return opened.has_value(); }));
    EXPECT_EQ(opened, false);
}

TEST_F(LinuxPlatformTest, AnApplicationCountsAsOpenedOnceItRunsNotWhenItEnds) {
    QtExecutor executor;
    LinuxProcesses processes;
    ThreadPoolRunner shell("shell", false, ThreadPoolRunner::unbounded);
    InstanceRegistry instances(folder / "instances", "app.velto.Velto", "Velto");
    LinuxWorkspace workspace(executor, shell, processes, instances);
    const std::string pidFile = folder / "pid";
    test::writeFile(folder / "app.desktop", "[Desktop Entry]\nType=Application\nName=Long\nExec=/bin/sh -c "
                                            "\"echo \\$\\$ > " +
                                                pidFile + "; exec sleep 600\"");
    std::optional<bool> opened;
    workspace.openApplication(folder / "app.desktop", OpenConfiguration{}, [&](bool ok) { opened = ok; });
    EXPECT_TRUE(test::processEventsUntil([&] { return opened.has_value(); }));
    EXPECT_EQ(opened, true);
    int pid = 0;
    EXPECT_TRUE(test::processEventsUntil([&] {
        auto text = test::readFile(pidFile);
        pid = text && !text->empty() && text->back() == '\n' ? std::stoi(*text) : 0;
        return pid > 0;
    }));
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::kill(pid, 0), 0); // still running
    ::kill(pid, SIGKILL);
    EXPECT_TRUE(test::processEventsUntil([&] { return ::kill(pid, 0) != 0; }));
}

} // namespace
} // namespace velto
