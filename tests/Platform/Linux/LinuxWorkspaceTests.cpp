#include "Platform/Linux/InstanceRegistry.hpp"
#include "Platform/Linux/LinuxProcesses.hpp"
#include "Platform/Linux/LinuxWorkspace.hpp"
#include "Platform/Linux/QtExecutor.hpp"
#include "Platform/Linux/ThreadPoolRunner.hpp"

#include "Platform/Linux/LinuxTestSupport.hpp"
#include "Platform/Linux/PrivateSessionBus.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace velto {
namespace {

using test::processEventsUntil;
using test::ScopedEnvironment;
using test::TemporaryFolder;

// A program that writes its arguments, one a line, to the file next to it named after it.
void writeRecorder(const std::string& path) {
    test::writeFile(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$0.args\"\n");
    ::chmod(path.c_str(), 0755);
}

class LinuxWorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApplication();
        std::filesystem::create_directories(home_ / "data/applications");
        std::filesystem::create_directories(home_ / "config");
        writeRecorder(home_ / "browser");
        writeRecorder(home_ / "mailer");
        writeRecorder(home_ / "opener");
        entry("browser.desktop", "Browser",
              "Exec=" + home_.path() +
                  "/browser --new %u\n"
                  "MimeType=x-scheme-handler/https;x-scheme-handler/http;text/html;\n");
        entry("otherbrowser.desktop", "Other Browser",
              "Exec=" + home_.path() +
                  "/browser --other %U\n"
                  "MimeType=x-scheme-handler/https;\n");
        entry("mailer.desktop", "Mail",
              "Exec=" + home_.path() + "/mailer\nMimeType=x-scheme-handler/mailto;\n");
        entry("notes.desktop", "Notes", "Exec=notes-that-is-nowhere %f\nMimeType=text/plain;\n");
    }

    void entry(const std::string& name, const std::string& title, const std::string& rest) {
        test::writeFile(home_ / ("data/applications/" + name),
                        "[Desktop Entry]\nType=Application\nName=" + title + "\n" + rest);
    }

    std::unique_ptr<LinuxWorkspace> workspace(const std::string& opener, const std::string& bus = {}) {
        return std::make_unique<LinuxWorkspace>(executor_, shell_, processes_, registry_, opener, bus);
    }

    std::optional<bool> openAndWait(LinuxWorkspace& workspace, const std::string& target) {
        std::optional<bool> opened;
        workspace.openURL(target, [&](bool ok) { opened = ok; });
        processEventsUntil([&] { return opened.has_value(); });
        return opened;
    }

    TemporaryFolder home_;
    ScopedEnvironment homeVariable_{"HOME", home_.path()};
    ScopedEnvironment dataHome_{"XDG_DATA_HOME", home_ / "data"};
    ScopedEnvironment dataDirs_{"XDG_DATA_DIRS", home_ / "none"};
    ScopedEnvironment configHome_{"XDG_CONFIG_HOME", home_ / "config"};
    ScopedEnvironment configDirs_{"XDG_CONFIG_DIRS", home_ / "none"};
    ScopedEnvironment desktop_{"XDG_CURRENT_DESKTOP", "Test"};
    QtExecutor executor_;
    ThreadPoolRunner shell_{"shell", false, ThreadPoolRunner::unbounded};
    LinuxProcesses processes_;
    TemporaryFolder runtime_;
    InstanceRegistry registry_{runtime_ / "velto", "app.velto.Velto", "Velto"};
};

TEST_F(LinuxWorkspaceTest, HandlersComeFromTheAssociationListsThenTheEntries) {
    auto w = workspace(home_ / "opener");
    const auto browser = home_ / "data/applications/browser.desktop";
    const auto other = home_ / "data/applications/otherbrowser.desktop";
    // Only the entries: the first that lists the type.
    EXPECT_EQ(w->applicationForURL("https://example.com/"), browser);
    EXPECT_EQ(w->applicationForURL("HTTP://example.com/"), browser);
    EXPECT_EQ(w->applicationForURL("mailto:someone@example.com"), home_ / "data/applications/mailer.desktop");
    EXPECT_EQ(w->applicationForURL("gopher://example.com/"), std::nullopt);
    EXPECT_EQ(w->applicationForURL("no scheme"), std::nullopt);

    // The desktop's own list comes before the plain one; a default that is not installed is passed over.
    test::writeFile(home_ / "config/mimeapps.list",
                    "[Default Applications]\nx-scheme-handler/https=browser.desktop\n"
                    "[Removed Associations]\nx-scheme-handler/mailto=mailer.desktop\n");
    test::writeFile(home_ / "config/test-mimeapps.list",
                    "[Default Applications]\nx-scheme-handler/https=gone.desktop;otherbrowser.desktop;\n");
    EXPECT_EQ(w->applicationForURL("https://example.com/"), other);
    // A removed association is not taken from the entry that lists the type.
    EXPECT_EQ(w->applicationForURL("mailto:someone@example.com"), std::nullopt);

    EXPECT_EQ(w->applicationPath("mailer"), home_ / "data/applications/mailer.desktop");
    EXPECT_EQ(w->applicationPath("missing"), std::nullopt);
}

TEST_F(LinuxWorkspaceTest, WithoutAnOpenerTheHandlerOpensTheTargetAsOneArgument) {
    auto w = workspace(home_ / "no-such-opener");
    const std::string url = "https://example.com/a b;$(id)";
    EXPECT_EQ(openAndWait(*w, url), true);
    ASSERT_TRUE(processEventsUntil([&] { return test::readFile(home_ / "browser.args").has_value(); }));
    EXPECT_EQ(test::readFile(home_ / "browser.args"), "--new\n" + url + "\n");
    // An entry without a field code is given the target last.
    EXPECT_EQ(openAndWait(*w, "mailto:someone@example.com"), true);
    ASSERT_TRUE(processEventsUntil([&] { return test::readFile(home_ / "mailer.args").has_value(); }));
    EXPECT_EQ(test::readFile(home_ / "mailer.args"), std::string("mailto:someone@example.com\n"));
    // Nothing to open it with, or a handler whose program is nowhere: a failure, reported.
    EXPECT_EQ(openAndWait(*w, "gopher://example.com/"), false);
    test::writeFile(home_ / "note.txt", "hello");
    EXPECT_EQ(openAndWait(*w, home_ / "note.txt"), false);
}

TEST_F(LinuxWorkspaceTest, TheOpenerWhenInstalled) {
    auto w = workspace(home_ / "opener");
    EXPECT_EQ(openAndWait(*w, "https://example.com/"), true);
    EXPECT_EQ(test::readFile(home_ / "opener.args"), std::string("https://example.com/\n"));
    EXPECT_FALSE(test::readFile(home_ / "browser.args").has_value());
}

TEST_F(LinuxWorkspaceTest, RevealAsksTheFileManagerElseOpensTheFolder) {
    auto bus = test::PrivateSessionBus::start();
    if (!bus) {
        ASSERT_FALSE(test::PrivateSessionBus::isAvailable()) << "the session bus did not start";
        GTEST_SKIP() << "dbus-daemon is needed";
    }
    const auto a = home_ / "a b.txt";
    const auto b = home_ / "sub/c.txt";
    {
        // No file manager on the bus: the folders, each once.
        auto w = workspace(home_ / "opener", bus->address());
        w->revealFiles({a, b, home_ / "sub/d.txt"});
        ASSERT_TRUE(processEventsUntil([&] {
            auto args = test::readFile(home_ / "opener.args");
            return args && std::count(args->begin(), args->end(), '\n') == 2;
        }));
        auto args = *test::readFile(home_ / "opener.args");
        EXPECT_NE(args.find(home_.path() + "\n"), std::string::npos);
        EXPECT_NE(args.find(home_.path() + "/sub\n"), std::string::npos);
    }
    std::filesystem::remove(home_ / "opener.args");
    ASSERT_TRUE(bus->mock("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                          "org.freedesktop.FileManager1", {{"ShowItems", "ass"}}, home_ / "mock.log"));
    auto w = workspace(home_ / "opener", bus->address());
    w->revealFiles({a, b});
    ASSERT_TRUE(processEventsUntil([&] {
        auto log = test::readFile(home_ / "mock.log");
        return log && log->find("ShowItems") != std::string::npos;
    }));
    auto log = *test::readFile(home_ / "mock.log");
    EXPECT_NE(log.find("file://" + home_.path() + "/a%20b.txt"), std::string::npos) << log;
    EXPECT_NE(log.find("file://" + home_.path() + "/sub/c.txt"), std::string::npos) << log;
    EXPECT_FALSE(test::readFile(home_ / "opener.args").has_value());
}

} // namespace
} // namespace velto
