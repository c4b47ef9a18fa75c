#include "UI/AppScenes.hpp"

#include "App/VeltoController.hpp"
#include "Launcher/SpaceGuard.hpp"
#include "Platform/Linux/QtWidgetWindow.hpp"
#include "Platform/Platform.hpp"
#include "Settings/SettingsCommand.hpp"
#include "Support/ScriptFailureLog.hpp"
#include "UI/MenuBarItem.hpp"
#include "UI/Settings/AliasesPane.hpp"
#include "UI/Settings/AppearancePane.hpp"
#include "UI/Settings/BangsPane.hpp"
#include "UI/Settings/GeneralPane.hpp"
#include "UI/Settings/SettingsWindow.hpp"
#include "UI/Settings/SourcesPane.hpp"

#include <QCoreApplication>

namespace velto {

AppScenes::AppScenes(VeltoController& controller, Neighbours windows)
    : controller_(controller), windows_(std::move(windows)) {
    SettingsWindow::setSpaceCheck([](QWidget& window, const std::string& name) {
        SpaceGuard::ensureOnActiveSpace(std::make_shared<QtWidgetWindow>(window), name);
    });
    auto showSetupWindow = [this] {
        if (windows_.showSetupWindow) {
            windows_.showSetupWindow(controller_);
        }
    };

    GeneralSettingsModel::Actions paneActions;
    paneActions.grant = [this](Permissions::SettingsPane pane) {
        // Ask for the grant, open where it is given, and show the card that helps give it.
        if (pane == Permissions::SettingsPane::accessibility) {
            platform().accessibility().requestTrust();
        } else {
            platform().inputMonitoring().requestAccess();
        }
        Permissions::openSettings(pane);
        if (windows_.showDragCard) {
            windows_.showDragCard(pane);
        }
    };
    paneActions.troubleshoot = showSetupWindow;
    SettingsWindow::setPaneFactory(SettingsView::Tab::general, [paneActions](VeltoController& c) {
        return new GeneralPane(c, paneActions);
    });
    SettingsWindow::setPaneFactory(SettingsView::Tab::appearance,
                                   [](VeltoController& c) { return new AppearancePane(c); });
    SettingsWindow::setPaneFactory(SettingsView::Tab::sources,
                                   [](VeltoController& c) { return new SourcesPane(c); });
    SettingsWindow::setPaneFactory(SettingsView::Tab::bangs,
                                   [](VeltoController& c) { return new BangsPane(c); });
    SettingsWindow::setPaneFactory(SettingsView::Tab::aliases,
                                   [](VeltoController& c) { return new AliasesPane(c.settings()); });

    MenuBarMenu::Actions menuActions;
    menuActions.showSetupWindow = showSetupWindow;
    menuActions.openSettings = [this] { presentSettings(); };
    menuActions.checkForUpdates = [this] {
        if (controller_.onCheckForUpdates) {
            controller_.onCheckForUpdates();
        }
    };
    menuActions.quit = [] { QCoreApplication::quit(); };
    menuBar_ = std::make_unique<MenuBarItem>(controller_, ScriptFailureLog::shared(), std::move(menuActions));
    settingsCommand_ = std::make_unique<SettingsCommand>([this] { presentSettings(); });
}

AppScenes::~AppScenes() {
    settingsCommand_.reset();
    menuBar_.reset();
    SettingsWindow::destroy();
}

void AppScenes::show() {
    menuBar_->show();
}

void AppScenes::presentSettings() {
    SettingsWindow::present(controller_);
}

} // namespace velto
