#pragma once
// The one QApplication of the UI tests, made on first use: on the platform the environment names (the
// test that runs itself again under Xvfb names xcb), else on Qt's offscreen platform. It lives to the end.

#include <QApplication>

namespace velto {

inline QApplication& qtApplication() {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return *existing;
    }
    static int argc = 1;
    static char name[] = "velto_ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        return new QApplication(argc, argv);
    }();
    return *app;
}

} // namespace velto
