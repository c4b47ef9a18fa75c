#pragma once
// The application object as the entry point makes it, for a test or a benchmark that runs Velto on an X
// server. One per process, on the main thread.

#include <QApplication>

namespace velto::e2e {

class VeltoTestApplication {
public:
    VeltoTestApplication() : application_(argc_, argv_) {
        QApplication::setApplicationName("Velto");
        QApplication::setQuitOnLastWindowClosed(false);
    }
    QApplication& application() { return application_; }

private:
    int argc_ = 1;
    char name_[6] = "velto";
    char* argv_[2] = {name_, nullptr};
    QApplication application_;
};

} // namespace velto::e2e
