#pragma once
// Power and the session on a Linux desktop: sleep, restart and shut down through systemd-logind on the
// system bus, each only when its Can… question answers yes (or that it may ask for authorization); log out
// through the desktop's session manager (GNOME's, then KDE's), logind ending the session only where
// neither answers; the screen saver through org.freedesktop.ScreenSaver, then GNOME's; the displays off
// through the display-power seam (X11 DPMS in the program).
//
// Nothing is cached: each request asks the services afresh and answers through its completion on the main
// thread. Main thread only; owned by the platform.

#include "Platform/Linux/DisplayPower.hpp"
// Before any Qt header: the core uses names that Qt defines as macros.
#include "Platform/Platform.hpp"
#include "Platform/SessionControl.hpp"

#include <QDBusConnection>

#include <memory>

class QObject;

namespace velto {

class LinuxSessionControl final : public SessionControl {
public:
    LinuxSessionControl(QDBusConnection systemBus, QDBusConnection sessionBus,
                        std::unique_ptr<DisplayPower> displayPower);
    ~LinuxSessionControl() override;
    LinuxSessionControl(const LinuxSessionControl&) = delete;
    LinuxSessionControl& operator=(const LinuxSessionControl&) = delete;

    // On the process's buses and X11 DPMS; none when neither bus can be reached.
    static std::unique_ptr<LinuxSessionControl> create();

    void sleepDisplay(ServiceCompletion completion) override;
    void sleepSystem(ServiceCompletion completion) override;
    void startScreenSaver(ServiceCompletion completion) override;
    void logOut(ServiceCompletion completion) override;
    void restart(ServiceCompletion completion) override;
    void shutDown(ServiceCompletion completion) override;

private:
    void askThenCall(const char* question, const char* action, ServiceCompletion completion);
    void logOutThroughLogind(ServiceCompletion completion);

    QDBusConnection systemBus_;
    QDBusConnection sessionBus_;
    std::unique_ptr<DisplayPower> displayPower_;
    std::unique_ptr<QObject> context_; // the calls in flight answer to it; gone with this object
};

} // namespace velto
