#include "UI/PermissionsWindow.hpp"

#include "App/VeltoController.hpp"
#include "Hotkey/PermissionDragHelper.hpp"
#include "Platform/Platform.hpp"
#include "UI/PermissionsSetupView.hpp"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace velto::PermissionsWindow {

namespace {

QPointer<QWidget>& stored() {
    static QPointer<QWidget> window;
    return window;
}

std::function<void(QWidget&, const std::string&)>& spaceCheck() {
    static std::function<void(QWidget&, const std::string&)> check;
    return check;
}

QWidget* build(VeltoController& controller) {
    // Titled and closable only: not resizable, no minimise or maximise.
    auto* window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setObjectName("setupWindow");
    // Closing ends the window and its view, and with them the permission watch; the next show starts over.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(PermissionsSetupModel::windowTitle);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* view = new PermissionsSetupView(controller.hotkey(), controller.settings());
    view->model().showDragCard = [](Permissions::SettingsPane pane) { PermissionDragHelper::show(pane); };
    QPointer<QWidget> guarded(window);
    view->onClose = [guarded] {
        if (guarded) {
            guarded->close();
        }
    };
    layout->addWidget(view);
    window->adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    return window;
}

} // namespace

void show(VeltoController& controller) {
    QPointer<QWidget>& window = stored();
    if (!window) {
        window = build(controller);
    }
    platform().application().activate();
    window->show();
    window->raise();
    window->activateWindow();
    if (auto& check = spaceCheck()) {
        check(*window, spaceName);
    }
}

QWidget* window() {
    return stored().data();
}

bool isKeyWindow() {
    QWidget* w = stored().data();
    return w && w->isVisible() && w->isActiveWindow();
}

void setSpaceCheck(std::function<void(QWidget& window, const std::string& name)> check) {
    spaceCheck() = std::move(check);
}

} // namespace velto::PermissionsWindow
