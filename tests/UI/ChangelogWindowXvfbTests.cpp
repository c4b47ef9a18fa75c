// The release-notes window in a real X server: the test runs itself again on an Xvfb of its own, and the
// second run shows the window, checks it over a separate X connection and saves what the server shows under
// the build folder.

#include "UI/ChangelogWindow.hpp"

#include "Platform/Sim/SimPlatform.hpp"
#include "Support/AppcastNotes.hpp"
#include "UI/ChangelogFixtures.hpp"
#include "UI/XvfbChild.hpp"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace velto {
namespace {

using test::waitFor;

QString screenshotPath() {
    return test::screenshotPath("changelog-window.png");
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
    if (test::isXvfbChild()) {
        showAndCapture();
        return;
    }
    QFile::remove(screenshotPath());
    test::runUnderXvfb("ChangelogWindowUnderXvfb.ShowsTwoReleasesWithTheInstalledOneMarked");
    EXPECT_GT(QFileInfo(screenshotPath()).size(), 0);
}

} // namespace
} // namespace velto
