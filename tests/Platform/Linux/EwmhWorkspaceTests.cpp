#include "Platform/Linux/EwmhWorkspace.hpp"
#include "Platform/Linux/InstanceRegistry.hpp"
#include "Platform/Linux/LinuxBundles.hpp"
#include "Platform/Linux/QtExecutor.hpp"

#include "Platform/Linux/LinuxTestSupport.hpp"
#include "Platform/Linux/X11SessionTest.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <unistd.h>

namespace velto {
namespace {

using test::processEventsUntil;
using test::ScopedEnvironment;
using test::TemporaryFolder;

// The opening half of the workspace, which these tests do not use.
class NoOpening final : public Workspace {
public:
    std::vector<RunningApp> runningApplications() const override { return {}; }
    RunningApp frontmostApplication() const override { return nullptr; }
    int currentProcessIdentifier() const override { return static_cast<int>(::getpid()); }
    RunningApp refreshed(const RunningApp&) const override { return nullptr; }
    bool activate(const RunningApp&) override { return false; }
    bool hide(const RunningApp&) override { return false; }
    bool terminate(const RunningApp&) override { return false; }
    bool forceTerminate(const RunningApp&) override { return false; }
    void openURL(const std::string&, std::function<void(bool)>) override {}
    void openFile(const std::string&, std::function<void(bool)>) override {}
    void openApplication(const std::string&, const OpenConfiguration&, std::function<void(bool)>) override {}
    void revealFiles(const std::vector<std::string>&) override {}
    std::optional<std::string> applicationForURL(const std::string&) const override { return std::nullopt; }
    std::optional<std::string> applicationPath(const std::string&) const override { return std::nullopt; }
};

class EwmhWorkspaceTest : public test::X11SessionTest {
protected:
    void SetUp() override {
        X11SessionTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        std::filesystem::create_directories(data_.path() + "/applications");
        test::writeFile(data_ / "applications/org.example.Editor.desktop",
                        "[Desktop Entry]\nType=Application\nName=Editor\nName[de]=Bearbeiter\nExec=editor\n"
                        "StartupWMClass=ExampleEditor\nIcon=editor\n");
        test::writeFile(data_ / "applications/viewer.desktop",
                        "[Desktop Entry]\nType=Application\nName=Picture Viewer\nExec=viewer\n");
        workspace_ =
            EwmhWorkspace::create(executor_, opening_, registry_, bundles_, nullptr, session_->display());
        ASSERT_TRUE(workspace_);
    }

    RunningApp appWithPid(int pid) {
        for (const auto& app : workspace_->runningApplications()) {
            if (app->processIdentifier == pid) {
                return app;
            }
        }
        return nullptr;
    }

    TemporaryFolder data_;
    ScopedEnvironment dataHome_{"XDG_DATA_HOME", data_.path()};
    ScopedEnvironment dataDirs_{"XDG_DATA_DIRS", data_.path() + "/none"};
    TemporaryFolder runtime_;
    QtExecutor executor_;
    NoOpening opening_;
    InstanceRegistry registry_{runtime_.path() + "/velto", "app.velto.Velto", "Velto"};
    LinuxBundles bundles_{[] { return std::vector<std::string>{"en"}; }};
    std::unique_ptr<EwmhWorkspace> workspace_;
};

TEST_F(EwmhWorkspaceTest, EveryProcessWithAWindowIsOneApplicationNamedByItsEntry) {
    const int editor = session_->spawnApplication();
    const int viewer = session_->spawnApplication();
    const int unknown = session_->spawnApplication();
    std::vector<RunningApp> launched;
    auto subscription =
        workspace_->didLaunchApplication.connect([&](const RunningApp& app) { launched.push_back(app); });
    session_->createWindow(editor, "editor", "ExampleEditor", "Notes.txt");
    session_->createWindow(editor, "editor", "ExampleEditor", "Todo.txt");
    session_->createWindow(viewer, "viewer", "Viewer", "Beach.png");
    session_->createWindow(unknown, "gizmo", "Gizmo", "Gizmo");
    ASSERT_TRUE(processEventsUntil([&] { return launched.size() == 3; }));

    auto app = appWithPid(editor);
    ASSERT_TRUE(app);
    EXPECT_EQ(app->bundleIdentifier, std::string("org.example.Editor")); // by StartupWMClass
    EXPECT_EQ(app->bundlePath, data_.path() + "/applications/org.example.Editor.desktop");
    EXPECT_EQ(app->localizedName, "Editor");
    EXPECT_EQ(app->executablePath, std::string("/usr/bin/sleep"));
    EXPECT_EQ(app->activationPolicy, ActivationPolicy::regular);
    EXPECT_TRUE(app->launchDate.has_value());
    auto picture = appWithPid(viewer);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->bundleIdentifier, std::string("viewer")); // the entry's id is the class
    EXPECT_EQ(picture->localizedName, "Picture Viewer");
    auto gizmo = appWithPid(unknown);
    ASSERT_TRUE(gizmo);
    EXPECT_EQ(gizmo->bundleIdentifier, std::nullopt);
    EXPECT_EQ(gizmo->localizedName, "Gizmo");
    // Two windows, one application; the handles stay the same object while nothing changes.
    int editors = 0;
    for (const auto& running : workspace_->runningApplications()) {
        editors += running->processIdentifier == editor;
    }
    EXPECT_EQ(editors, 1);
    EXPECT_EQ(workspace_->refreshed(app).get(), app.get());
}

TEST_F(EwmhWorkspaceTest, ActivationMovesTheFrontmostAndIsTold) {
    const int first = session_->spawnApplication();
    const int second = session_->spawnApplication();
    auto a = session_->createWindow(first, "alpha", "Alpha", "Alpha");
    auto b = session_->createWindow(second, "beta", "Beta", "Beta");
    ASSERT_TRUE(processEventsUntil([&] { return appWithPid(first) && appWithPid(second); }));
    std::vector<int> activated;
    auto subscription = workspace_->didActivateApplication.connect(
        [&](const RunningApp& app) { activated.push_back(app->processIdentifier); });

    ASSERT_TRUE(workspace_->activate(appWithPid(first)));
    ASSERT_TRUE(processEventsUntil([&] { return session_->rootCardinal("_NET_ACTIVE_WINDOW") == a; }));
    ASSERT_TRUE(processEventsUntil([&] { return !activated.empty() && activated.back() == first; }));
    EXPECT_TRUE(processEventsUntil([&] {
        auto front = workspace_->frontmostApplication();
        return front && front->processIdentifier == first;
    }));

    ASSERT_TRUE(workspace_->activate(appWithPid(second)));
    ASSERT_TRUE(processEventsUntil([&] { return session_->rootCardinal("_NET_ACTIVE_WINDOW") == b; }));
    ASSERT_TRUE(processEventsUntil([&] { return activated.back() == second; }));
    EXPECT_TRUE(processEventsUntil([&] {
        auto front = workspace_->frontmostApplication();
        return front && front->processIdentifier == second;
    }));
}

TEST_F(EwmhWorkspaceTest, HideIconifiesAndActivateBringsBackFromAnotherDesktop) {
    const int pid = session_->spawnApplication();
    auto window = session_->createWindow(pid, "alpha", "Alpha", "Alpha");
    ASSERT_TRUE(processEventsUntil([&] { return appWithPid(pid) != nullptr; }));
    ASSERT_TRUE(workspace_->hide(appWithPid(pid)));
    ASSERT_TRUE(processEventsUntil([&] {
        auto app = appWithPid(pid);
        return app && app->isHidden;
    }));
    session_->moveToDesktop(window, 2);
    ASSERT_TRUE(processEventsUntil([&] { return session_->windowDesktop(window) == 2u; }));
    int spaceChanges = 0;
    auto subscription = workspace_->activeSpaceDidChange.connect([&] { ++spaceChanges; });
    ASSERT_TRUE(workspace_->activate(appWithPid(pid)));
    ASSERT_TRUE(processEventsUntil([&] {
        return session_->rootCardinal("_NET_CURRENT_DESKTOP") == 2u &&
               session_->rootCardinal("_NET_ACTIVE_WINDOW") == window;
    }));
    EXPECT_FALSE(appWithPid(pid)->isHidden);
    ASSERT_TRUE(processEventsUntil([&] { return spaceChanges > 0; }));
}

TEST_F(EwmhWorkspaceTest, QuitAsksTheWindowsToCloseAndForceQuitEndsThatProcessOnly) {
    const int polite = session_->spawnApplication();
    const int stuck = session_->spawnApplication();
    auto politeWindow = session_->createWindow(polite, "polite", "Polite", "Polite");
    session_->createWindow(stuck, "stuck", "Stuck", "Stuck");
    ASSERT_TRUE(processEventsUntil([&] { return appWithPid(polite) && appWithPid(stuck); }));
    std::vector<int> terminated;
    auto subscription = workspace_->didTerminateApplication.connect(
        [&](const RunningApp& app) { terminated.push_back(app->processIdentifier); });

    auto politeApp = appWithPid(polite);
    ASSERT_TRUE(workspace_->terminate(politeApp));
    ASSERT_TRUE(processEventsUntil([&] { return session_->receivedCloseRequest(politeWindow); }));
    // The application closes its window when asked, and leaves the list.
    session_->destroyWindow(politeWindow);
    ASSERT_TRUE(processEventsUntil([&] { return !terminated.empty(); }));
    EXPECT_EQ(terminated, std::vector<int>{polite});
    EXPECT_EQ(workspace_->refreshed(politeApp), nullptr);
    EXPECT_FALSE(workspace_->terminate(politeApp));

    auto stuckApp = appWithPid(stuck);
    ASSERT_TRUE(workspace_->forceTerminate(stuckApp));
    EXPECT_EQ(session_->reap(stuck), SIGKILL);
    ASSERT_TRUE(processEventsUntil([&] { return terminated.size() == 2; }));
    EXPECT_EQ(terminated.back(), stuck);
    // The handle stands for the ended process alone: nothing reaches whatever has its identifier now.
    EXPECT_FALSE(workspace_->forceTerminate(stuckApp));
    EXPECT_EQ(workspace_->refreshed(stuckApp), nullptr);
}

TEST_F(EwmhWorkspaceTest, AWindowNamingAnEndedProcessIsNoApplication) {
    const int pid = session_->spawnApplication();
    ::kill(pid, SIGKILL);
    session_->reap(pid);
    const int live = session_->spawnApplication();
    session_->createWindow(pid, "ghost", "Ghost", "Ghost");
    session_->createWindow(live, "live", "Live", "Live");
    ASSERT_TRUE(processEventsUntil([&] { return appWithPid(live) != nullptr; }));
    EXPECT_EQ(appWithPid(pid), nullptr);
}

TEST_F(EwmhWorkspaceTest, NoWindowManagerNoWorkspace) {
    ScopedEnvironment display("DISPLAY", std::nullopt);
    ScopedEnvironment wayland("WAYLAND_DISPLAY", std::nullopt);
    EXPECT_EQ(EwmhWorkspace::create(executor_, opening_, registry_, bundles_), nullptr);
    ScopedEnvironment waylandSession("WAYLAND_DISPLAY", "wayland-0");
    ScopedEnvironment x("DISPLAY", session_->display());
    EXPECT_EQ(EwmhWorkspace::create(executor_, opening_, registry_, bundles_), nullptr);
}

} // namespace
} // namespace velto
