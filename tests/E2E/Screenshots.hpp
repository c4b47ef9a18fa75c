#pragma once
// Where an end-to-end test saves what the screen shows, so that the windows can be looked at after the run:
// the whole X screen through ImageMagick's `import`, as a compositor drew it, under the build folder.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace velto::e2e {

// The screenshot's path under the build folder, which is made when missing.
inline QString screenshotPath(const QString& name) {
    QDir().mkpath(VELTO_SCREENSHOTS);
    return QStringLiteral(VELTO_SCREENSHOTS "/") + name;
}

// The whole screen, replacing an earlier run's picture of that name.
inline void saveScreen(const QString& name) {
    const QString path = screenshotPath(name);
    QFile::remove(path);
    EXPECT_EQ(QProcess::execute("import", {"-window", "root", path}), 0) << name.toStdString();
    EXPECT_GT(QFileInfo(path).size(), 0) << name.toStdString();
}

} // namespace velto::e2e
