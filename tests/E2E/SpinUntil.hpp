#pragma once
// Waiting in an end-to-end test: the event loop runs until a condition holds or the time is up, so the
// program under test and the X server keep talking while the test waits.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

namespace velto::e2e {

inline bool spinUntil(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (done()) {
            return true;
        }
        QThread::msleep(10);
    }
    return done();
}

} // namespace velto::e2e
