// The launcher panel on a real X server: the application built as the entry point builds it, the launcher
// shown through the controller, and the window checked over a separate X connection, as another client
// (a window manager, a screen reader) would see it. A compositing manager runs, so the screenshot saved
// under the build folder shows the translucent, rounded surface as it looks on a desktop.

#include "Support/ScriptFailureLog.hpp"
#include "UI/PermissionsWindow.hpp"
#include "UI/VeltoApp.hpp"
#include "X11Observer.hpp"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QWidget>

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

TEST(LauncherPanelE2ETest, TheLauncherStandsAboveOthersAtItsPlacementAndGivesTheFocusBack) {
    int argc = 1;
    char name[] = "velto";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velto");
    QApplication::setQuitOnLastWindowClosed(false);

    Observer observer;
    ASSERT_TRUE(observer.ok());

    QProcess compositor;
    // Without its client-side shadows, which it draws square behind rounded translucent corners.
    compositor.start("xcompmgr", {});
    ASSERT_TRUE(compositor.waitForStarted(5000)) << "xcompmgr did not start";
    ASSERT_TRUE(spinUntil([&] { return observer.hasCompositor(); }, 5000));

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
        // No key listener runs here, so the start-up brings up the set-up window; it would take the keyboard.
        ASSERT_TRUE(spinUntil([] { return PermissionsWindow::window() != nullptr; }, 5000));
        PermissionsWindow::window()->close();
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
        QDir().mkpath(VELTO_SCREENSHOTS);
        QString shot = QStringLiteral(VELTO_SCREENSHOTS "/launcher-panel.png");
        QFile::remove(shot);
        EXPECT_EQ(QProcess::execute("import", {"-window", "root", shot}), 0);
        EXPECT_GT(QFileInfo(shot).size(), 0);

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
        QString results = QStringLiteral(VELTO_SCREENSHOTS "/launcher-results.png");
        QFile::remove(results);
        EXPECT_EQ(QProcess::execute("import", {"-window", "root", results}), 0);

        // A script failure shows its banner above the rows.
        ScriptFailureLog::shared().record("Backup Photos", "backup-photos.sh", 2,
                                          "rsync: connection unexpectedly closed (0 bytes received so far)");
        spinUntil([] { return false; }, 700);
        QString failure = QStringLiteral(VELTO_SCREENSHOTS "/launcher-failure.png");
        QFile::remove(failure);
        EXPECT_EQ(QProcess::execute("import", {"-window", "root", failure}), 0);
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

    compositor.terminate();
    compositor.waitForFinished(3000);
}

} // namespace
} // namespace velto
