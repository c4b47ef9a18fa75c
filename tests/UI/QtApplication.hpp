#pragma once
// The one QApplication of the UI tests, made on first use on Qt's offscreen platform.

#include <QApplication>

namespace velto {

inline QApplication& qtApplication() {
    static int argc = 1;
    static char name[] = "velto_ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

} // namespace velto
