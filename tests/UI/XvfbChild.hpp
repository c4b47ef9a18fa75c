#pragma once
// Runs one test of this program again on a private X server: the test starts its own Xvfb, runs itself as
// a child with DISPLAY set to it (the widget application's platform is fixed once per process), and stops
// the server when the child ends. The child tells itself apart by an environment variable.

#include "ChildLifetime.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace velto::test {

inline constexpr const char* xvfbChildMarker = "VELTO_XVFB_CHILD";

inline bool isXvfbChild() {
    return std::getenv(xvfbChildMarker) != nullptr;
}

// This test program, read without an application object: the first run has none of its own.
inline QString programPath() {
    return QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string());
}

// Where the screenshots go: screenshots/ beside the program, in the build folder.
inline QString screenshotPath(const QString& name) {
    return QFileInfo(programPath()).path() + "/screenshots/" + name;
}

inline void waitFor(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

// Starts Xvfb, runs the named test of this program on it and reports the child's failure as this test's.
inline void runUnderXvfb(const QString& testName) {
    QProcess xvfb;
    ChildLifetime::bindToTest(xvfb);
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

    QProcess child;
    ChildLifetime::bindToTest(child);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", ":" + QString::fromLatin1(display.trimmed()));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert(xvfbChildMarker, "1");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(programPath(), {"--gtest_filter=" + testName});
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
}

} // namespace velto::test
