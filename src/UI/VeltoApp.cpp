#include "UI/VeltoApp.hpp"

#include "Hotkey/PermissionDragHelper.hpp"
#include "Launcher/SpaceGuard.hpp"
#include "Platform/Linux/QtWidgetWindow.hpp"
#include "UI/AlertDialog.hpp"
#include "UI/AppScenes.hpp"
#include "UI/ChangelogWindow.hpp"
#include "UI/CommandTabOverlay.hpp"
#include "UI/DragHelperCard.hpp"
#include "UI/LauncherPanelFactory.hpp"
#include "UI/PermissionsWindow.hpp"
#include "UI/WindowPresentation.hpp"

#include <QCoreApplication>
#include <QTimer>

namespace velto {

Neighbours VeltoApp::windows() {
    Neighbours neighbours;
    neighbours.makeLauncherPanel = LauncherPanelFactory::make;
    neighbours.showChangelog = [] { ChangelogWindow::show(); };
    neighbours.makeCommandTabOverlay = CommandTabOverlay::make;
    neighbours.isSetupWindowKey = PermissionsWindow::isKeyWindow;
    neighbours.showSetupWindow = PermissionsWindow::show;
    neighbours.showDragCard = PermissionDragHelper::show;
    return neighbours;
}

VeltoApp::VeltoApp() : platform_(std::make_unique<LinuxPlatform>()) {
    Platform::install(platform_.get());
    platform_->registerInstance();
    // A window brought forward on another desktop is pulled onto the one the user looks at.
    WindowPresentation::setSpaceCheck([](QWidget& window, const std::string& name) {
        SpaceGuard::ensureOnActiveSpace(std::make_shared<QtWidgetWindow>(window), name);
    });
    PermissionDragHelper::setCardMaker(DragHelperCard::make);
    platform_->setAlertPresenter([](const AlertRequest& request, std::function<void(int)> answer) {
        AlertDialog::present(request, std::move(answer));
    });
    delegate_ = std::make_unique<AppDelegate>(windows());
    scenes_ = std::make_unique<AppScenes>(delegate_->controller(), windows());
}

VeltoApp::~VeltoApp() {
    scenes_.reset();
    delegate_.reset();
    Platform::install(nullptr);
}

void VeltoApp::start(QCoreApplication& application) {
    AppDelegate* delegate = delegate_.get();
    AppScenes* scenes = scenes_.get();
    QTimer::singleShot(0, &application, [delegate, scenes] {
        delegate->applicationDidFinishLaunching();
        scenes->show();
    });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &application,
                     [delegate] { delegate->applicationWillTerminate(); });
}

} // namespace velto
