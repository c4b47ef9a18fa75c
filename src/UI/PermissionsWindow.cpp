#include "UI/PermissionsWindow.hpp"

#include "App/VeltoController.hpp"
#include "Hotkey/PermissionDragHelper.hpp"
#include "UI/PermissionsSetupView.hpp"
#include "UI/WindowPresentation.hpp"

#include <QPointer>
#include <QVBoxLayout>

namespace velto::PermissionsWindow {

namespace {

QPointer<QWidget>& stored() {
    static QPointer<QWidget> window;
    return window;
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
    WindowPresentation::centre(*window);
    return window;
}

} // namespace

void show(VeltoController& controller) {
    QPointer<QWidget>& window = stored();
    if (!window) {
        window = build(controller);
    }
    WindowPresentation::bringForward(*window, spaceName);
}

QWidget* window() {
    return stored().data();
}

bool isKeyWindow() {
    QWidget* w = stored().data();
    return w && w->isVisible() && w->isActiveWindow();
}

} // namespace velto::PermissionsWindow
