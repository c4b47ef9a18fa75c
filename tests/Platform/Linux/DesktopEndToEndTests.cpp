// The window search and the quit items on the real platform, against a private X desktop: the core's own
// sources, reaching the window manager through the platform the program installs.

#include "Commands/RunningApps.hpp"
#include "Index/WindowIndex.hpp"
#include "Platform/Linux/LinuxPlatform.hpp"

#include "Platform/Linux/X11SessionTest.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace velto {
namespace {

using test::processEventsUntil;
using test::ScopedEnvironment;
using test::TemporaryFolder;

class DesktopEndToEndTest : public test::X11SessionTest {
protected:
    TemporaryFolder folder_;
    ScopedEnvironment config_{"XDG_CONFIG_HOME", folder_ / "config"};
    ScopedEnvironment data_{"XDG_DATA_HOME", folder_ / "data"};
    ScopedEnvironment dirs_{"XDG_DATA_DIRS", folder_ / "none"};
    ScopedEnvironment runtime_{"XDG_RUNTIME_DIR", folder_.path()};
    ScopedEnvironment wayland_{"WAYLAND_DISPLAY", std::nullopt};
    ScopedEnvironment sessionType_{"XDG_SESSION_TYPE", std::nullopt};
    std::optional<ScopedEnvironment> display_;

    void SetUp() override {
        X11SessionTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        display_.emplace("DISPLAY", session_->display());
    }
};

TEST_F(DesktopEndToEndTest, WindowSearchListsAndRaisesAndQuitClosesTheApplication) {
    LinuxPlatform linux;
    Platform::install(&linux);
    const int editor = session_->spawnApplication();
    const int viewer = session_->spawnApplication();
    const auto report = session_->createWindow(editor, "scribe", "Scribe", "Quarterly Report");
    const auto beach = session_->createWindow(viewer, "lens", "Lens", "Beach Photo");
    auto running = [&] {
        std::vector<RunningApp> apps;
        for (const auto& app : linux.workspace().runningApplications()) {
            if (app->processIdentifier == editor || app->processIdentifier == viewer) {
                apps.push_back(app);
            }
        }
        return apps;
    };
    ASSERT_TRUE(processEventsUntil([&] { return running().size() == 2; }));

    WindowIndex windows;
    bool captured = false;
    windows.onIndexChanged = [&] { captured = true; };
    windows.captureIfNeeded(running(), nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return captured; }));
    std::vector<std::string> titles;
    for (const auto& row : windows.results("")) {
        titles.push_back(row.item.title);
    }
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"Beach Photo", "Quarterly Report"}));

    for (const auto& [query, window] : {std::pair{"report", report}, std::pair{"beach", beach}}) {
        auto rows = windows.results(query);
        ASSERT_EQ(rows.size(), 1u) << query;
        rows[0].item.run();
        ASSERT_TRUE(processEventsUntil([&, window = window] {
            return session_->rootCardinal("_NET_ACTIVE_WINDOW") == window;
        })) << query;
    }

    // "Quit Scribe" asks its window to close; the application closes it and is gone from the list.
    const auto items = RunningApps::items();
    auto quit = std::find_if(items.begin(), items.end(),
                             [](const LaunchItem& item) { return item.title == "Quit Scribe"; });
    ASSERT_NE(quit, items.end());
    quit->run();
    ASSERT_TRUE(processEventsUntil([&] { return session_->receivedCloseRequest(report); }));
    session_->destroyWindow(report);
    ASSERT_TRUE(processEventsUntil([&] { return running().size() == 1; }));
    EXPECT_EQ(running().front()->processIdentifier, viewer);
    Platform::install(nullptr);
}

} // namespace
} // namespace velto
