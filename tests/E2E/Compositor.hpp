#pragma once
// A compositing manager on the test's X server, so that screenshots show the translucent, rounded surfaces
// as a desktop draws them; it goes with the object. Main thread.

#include "ChildLifetime.hpp"
#include "E2E/X11Observer.hpp"

#include <QProcess>

namespace velto::e2e {

class Compositor {
public:
    // Without its client-side shadows, which it draws square behind rounded translucent corners.
    Compositor() {
        test::ChildLifetime::bindToTest(process_);
        process_.start("xcompmgr", {});
    }
    ~Compositor() {
        process_.terminate();
        process_.waitForFinished(3000);
    }
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // Whether it started and took the screen's compositing selection.
    bool isRunning(const Observer& observer) {
        return process_.waitForStarted(5000) && spinUntil([&] { return observer.hasCompositor(); }, 5000);
    }

private:
    QProcess process_;
};

} // namespace velto::e2e
