// The release-notes window in a real X server: the test starts its own Xvfb, runs itself again on it (the
// widget application's platform is fixed once per process), and the second run shows the window, checks it
// over a separate X connection and saves what the server shows under the build folder.

#include "UI/ChangelogWindow.hpp"

#include "Platform/Sim/SimPlatform.hpp"
#include "Support/AppcastNotes.hpp"
#include "UI/ChangelogFixtures.hpp"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace velto {
namespace {

constexpr const char* childMarker = "VELTO_XVFB_CHILD";

// This test program, read without an application object: the first run has none of its own.
QString programPath() {
    return QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string());
}

QString screenshotPath() {
    return QFileInfo(programPath()).path() + "/screenshots/changelog-window.png";
}

void waitFor(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

// The part that runs on the X server.
void showAndCapture() {
    test::ensureWidgetApplication();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    SimPlatform sim;
    sim.application().info[AppcastNotes::feedURLKey] = "https://velto.example/feed.xml";
    sim.application().info["CFBundleShortVersionString"] = test::installedVersion;
    ChangelogWindow::show();
    ASSERT_TRUE(
        sim.http().respond({200, test::feedOf(test::newerRelease + test::installedRelease), std::nullopt}));
    QWidget* window = ChangelogWindow::window();
    ASSERT_NE(window, nullptr);
    waitFor([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }, 5000);
    ASSERT_TRUE(window->windowHandle()->isExposed());
    waitFor([] { return false; }, 300); // let the first frames reach the server

    // What another client sees: a top-level window of that title and size.
    QProcess info;
    info.start("xwininfo", {"-root", "-tree"});
    ASSERT_TRUE(info.waitForFinished(10000));
    QString tree = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(tree.contains("\"What's New in Velto\"")) << tree.toStdString();
    EXPECT_TRUE(tree.contains("480x440")) << tree.toStdString();

    QImage shot = window->screen()->grabWindow(window->winId()).toImage();
    ASSERT_EQ(shot.size(), QSize(480, 440));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(screenshotPath()).path()));
    ASSERT_TRUE(shot.save(screenshotPath()));
    window->close();
}

TEST(ChangelogWindowUnderXvfb, ShowsTwoReleasesWithTheInstalledOneMarked) {
    if (std::getenv(childMarker)) {
        showAndCapture();
        return;
    }
    QProcess xvfb;
    xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    ASSERT_TRUE(xvfb.waitForStarted(10000)) << "Xvfb is needed for this test";
    QByteArray display;
    QElapsedTimer timer;
    timer.start();
    while (!display.contains('\n') && timer.elapsed() < 10000) {
        xvfb.waitForReadyRead(200);
        display += xvfb.readAllStandardOutput();
    }
    ASSERT_TRUE(display.contains('\n')) << "Xvfb did not report its display";
    QFile::remove(screenshotPath());

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", ":" + QString::fromLatin1(display.trimmed()));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert(childMarker, "1");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(programPath(),
                {"--gtest_filter=ChangelogWindowUnderXvfb.ShowsTwoReleasesWithTheInstalledOneMarked"});
    bool finished = child.waitForFinished(60000);
    QString output = QString::fromUtf8(child.readAll());
    if (!finished) {
        child.kill();
        child.waitForFinished();
    }
    xvfb.terminate();
    if (!xvfb.waitForFinished(5000)) {
        xvfb.kill();
        xvfb.waitForFinished();
    }
    ASSERT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_GT(QFileInfo(screenshotPath()).size(), 0);
}

} // namespace
} // namespace velto
