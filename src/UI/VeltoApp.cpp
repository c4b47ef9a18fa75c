#include "UI/VeltoApp.hpp"

#include "UI/AlertDialog.hpp"
#include "UI/ChangelogWindow.hpp"
#include "UI/LauncherPanelFactory.hpp"

#include <QCoreApplication>
#include <QTimer>

namespace velto {

Neighbours VeltoApp::windows() {
    Neighbours neighbours;
    neighbours.makeLauncherPanel = LauncherPanelFactory::make;
    neighbours.showChangelog = [] { ChangelogWindow::show(); };
    return neighbours;
}

VeltoApp::VeltoApp() : platform_(std::make_unique<LinuxPlatform>()) {
    Platform::install(platform_.get());
    platform_->registerInstance();
    platform_->setAlertPresenter([](const AlertRequest& request, std::function<void(int)> answer) {
        AlertDialog::present(request, std::move(answer));
    });
    delegate_ = std::make_unique<AppDelegate>(windows());
}

VeltoApp::~VeltoApp() {
    delegate_.reset();
    Platform::install(nullptr);
}

void VeltoApp::start(QCoreApplication& application) {
    AppDelegate* delegate = delegate_.get();
    QTimer::singleShot(0, &application, [delegate] { delegate->applicationDidFinishLaunching(); });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &application,
                     [delegate] { delegate->applicationWillTerminate(); });
}

} // namespace velto
