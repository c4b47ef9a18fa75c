// The launcher panel on a real X server: the application built as the entry point builds it, the launcher
// shown through the controller, and the window checked over a separate X connection, as another client
// (a window manager, a screen reader) would see it. A compositing manager runs, so the screenshot saved
// under the build folder shows the translucent, rounded surface as it looks on a desktop.

#include "E2E/Compositor.hpp"
#include "E2E/Screenshots.hpp"
#include "E2E/VeltoTestApplication.hpp"
#include "E2E/X11Observer.hpp"
#include "Support/ScriptFailureLog.hpp"
#include "UI/VeltoApp.hpp"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velto {
namespace {

using e2e::Observer;
using e2e::spinUntil;

TEST(LauncherPanelE2ETest, TheLauncherStandsAboveOthersAtItsPlacementAndGivesTheFocusBack) {
    e2e::VeltoTestApplication testApplication;
    QApplication& app = testApplication.application();

    Observer observer;
    ASSERT_TRUE(observer.ok());
    e2e::Compositor compositor;
    ASSERT_TRUE(compositor.isRunning(observer)) << "xcompmgr did not start";

    // The window the user was typing in.
    xcb_window_t editor = observer.makeWindow(200, 120, 1040, 560, 0x3465a4);
    ASSERT_TRUE(spinUntil([&] { return observer.isViewable(editor); }, 5000));
    observer.focus(editor);
    ASSERT_TRUE(spinUntil([&] { return observer.focused() == editor; }, 5000));

    // A test application whose launch leaves a marker file.
    const QString dataHome = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    ASSERT_FALSE(dataHome.isEmpty());
    const QString marker = dataHome + QStringLiteral("/launched-marker");
    QDir().mkpath(dataHome + QStringLiteral("/applications"));
    {
        QFile entry(dataHome + QStringLiteral("/applications/velto-marker-probe.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(
            QStringLiteral("[Desktop Entry]\nType=Application\nName=Marker Probe\nIcon=utilities-terminal\n"
                           "Exec=/usr/bin/touch %1\n")
                .arg(marker)
                .toUtf8());
    }

    {
        VeltoApp velto;
        velto.start(app);
        spinUntil([] { return false; }, 300);

        velto.controller().show("");
        std::optional<xcb_window_t> panel;
        ASSERT_TRUE(spinUntil(
            [&] {
                panel = observer.mappedWindowOfWidth(560, editor);
                return panel.has_value();
            },
            5000))
            << "no mapped window 560 wide";
        auto geometry = observer.geometry(*panel);
        ASSERT_TRUE(geometry);
        EXPECT_EQ(geometry->x, 440);
        EXPECT_EQ(geometry->y, 198);
        EXPECT_EQ(geometry->width, 560);
        EXPECT_TRUE(observer.asksForNoDecorations(*panel));
        // Above others, on every desktop, out of the task bar and the window cycle.
        for (auto state :
             {observer.ewmh()._NET_WM_STATE_ABOVE, observer.ewmh()._NET_WM_STATE_STICKY,
              observer.ewmh()._NET_WM_STATE_SKIP_TASKBAR, observer.ewmh()._NET_WM_STATE_SKIP_PAGER}) {
            EXPECT_TRUE(observer.hasState(*panel, state)) << observer.atomName(state);
        }
        EXPECT_TRUE(spinUntil([&] { return observer.focused() == *panel; }, 3000))
            << "the panel has no focus";

        // Let the compositor draw the panel before the picture is taken.
        spinUntil([] { return false; }, 700);
        e2e::saveScreen("launcher-panel.png");

        // Typed into the shown panel as a keyboard would, the query lists rows and the panel grows to them.
        ASSERT_EQ(QProcess::execute("xdotool", {"type", "--delay", "40", "marker pro"}), 0);
        EXPECT_TRUE(spinUntil([&] { return velto.controller().query().get() == "marker pro"; }, 5000))
            << "typed text did not reach the query: " << velto.controller().query().get();
        EXPECT_TRUE(spinUntil(
            [&] {
                const auto& rows = velto.controller().results().get();
                return !rows.empty() && rows.front().item.title == "Marker Probe";
            },
            5000))
            << "the test application is not the first row";
        EXPECT_TRUE(spinUntil(
            [&] {
                auto g = observer.geometry(*panel);
                return g && g->height > 100;
            },
            3000))
            << "the panel did not grow to its rows";
        spinUntil([] { return false; }, 700);
        e2e::saveScreen("launcher-results.png");

        // A script failure shows its banner above the rows.
        ScriptFailureLog::shared().record("Backup Photos", "backup-photos.sh", 2,
                                          "rsync: connection unexpectedly closed (0 bytes received so far)");
        spinUntil([] { return false; }, 700);
        e2e::saveScreen("launcher-failure.png");
        ScriptFailureLog::shared().setFailures({});

        // Return runs the first row: the test application starts and leaves its marker.
        QFile::remove(marker);
        ASSERT_EQ(QProcess::execute("xdotool", {"key", "Return"}), 0);
        EXPECT_TRUE(spinUntil([&] { return QFileInfo::exists(marker); }, 5000))
            << "the application did not run";
        EXPECT_TRUE(spinUntil([&] { return !observer.isViewable(*panel); }, 5000))
            << "still mapped after running";

        velto.controller().show("");
        ASSERT_TRUE(spinUntil([&] { return observer.isViewable(*panel); }, 5000));
        velto.controller().hide();
        EXPECT_TRUE(spinUntil([&] { return !observer.isViewable(*panel); }, 5000))
            << "still mapped after hide";
        EXPECT_TRUE(spinUntil([&] { return observer.focused() == editor; }, 3000))
            << "the focus did not go back to the window that had it";

        // Another application taking the keyboard dismisses the launcher.
        velto.controller().show("cal");
        ASSERT_TRUE(
            spinUntil([&] { return observer.isViewable(*panel) && observer.focused() == *panel; }, 5000));
        observer.focus(editor);
        EXPECT_TRUE(spinUntil([&] { return !observer.isViewable(*panel); }, 5000)) << "not dismissed";
        EXPECT_EQ(velto.controller().query().get(), "");
    }
}

} // namespace
} // namespace velto
