// Velto on a Linux desktop: the application object, the real platform, the delegate's start-up sequence and
// the event loop. SIGINT and SIGTERM quit through the normal quit sequence, so the Caps Lock remap is removed
// when this instance owns it.

#include "App/AppDelegate.hpp"
#include "Platform/Linux/LinuxPlatform.hpp"
#include "UI/AlertDialog.hpp"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onQuitSignal(int) {
    char byte = 1;
    // Only async-signal-safe work here: wake the event loop, which quits.
    [[maybe_unused]] auto written = ::write(signalPipe[1], &byte, 1);
}

bool hasDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv) {
    if (!hasDisplay() && !std::getenv("QT_QPA_PLATFORM")) {
        // No desktop session: run without windows rather than fail to start.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velto");
    QApplication::setQuitOnLastWindowClosed(false);

    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0) {
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
            char byte;
            [[maybe_unused]] auto got = ::read(signalPipe[0], &byte, 1);
            QCoreApplication::quit();
        });
        struct sigaction action {};
        action.sa_handler = onQuitSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
    }

    int status = 0;
    {
        velto::LinuxPlatform platform;
        velto::Platform::install(&platform);
        platform.registerInstance();
        platform.setAlertPresenter([](const velto::AlertRequest& request, std::function<void(int)> answer) {
            velto::AlertDialog::present(request, std::move(answer));
        });
        {
            velto::AppDelegate delegate;
            QTimer::singleShot(0, &app, [&delegate] { delegate.applicationDidFinishLaunching(); });
            QObject::connect(&app, &QCoreApplication::aboutToQuit, &app,
                             [&delegate] { delegate.applicationWillTerminate(); });
            status = QApplication::exec();
        }
        velto::Platform::install(nullptr);
    }
    return status;
}
