#pragma once
// The running application on a Linux desktop: the real platform, installed for the process and registered
// among the running instances, and the application delegate with the windows it reaches. The entry point
// and the end-to-end tests build it the same way. Made on the main thread after the QApplication; one per
// process.

#include "App/AppDelegate.hpp"
#include "Platform/Linux/LinuxPlatform.hpp"

#include <memory>

class QCoreApplication;

namespace velto {

class AppScenes;

class VeltoApp final {
public:
    VeltoApp();
    ~VeltoApp();
    VeltoApp(const VeltoApp&) = delete;
    VeltoApp& operator=(const VeltoApp&) = delete;

    // Runs the start-up sequence once the event loop runs, and the quit sequence when it is about to end.
    void start(QCoreApplication& application);

    LinuxPlatform& platform() { return *platform_; }
    AppDelegate& delegate() { return *delegate_; }
    VeltoController& controller() { return delegate_->controller(); }

    // The windows the core reaches through its neighbours.
    static Neighbours windows();
    // The panel item and the settings window.
    AppScenes& scenes() { return *scenes_; }

private:
    std::unique_ptr<LinuxPlatform> platform_;
    std::unique_ptr<AppDelegate> delegate_;
    std::unique_ptr<AppScenes> scenes_;
};

} // namespace velto
