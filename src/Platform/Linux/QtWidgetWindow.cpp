#include "Platform/Linux/QtWidgetWindow.hpp"

#include "Platform/Linux/LinuxScreens.hpp"
#include "Platform/Linux/X11Desktops.hpp"

#include <QWidget>

namespace velto {

QtWidgetWindow::QtWidgetWindow(QWidget& widget)
    : widget_(widget.window()), desktops_(std::make_unique<X11Desktops>()) {}

QtWidgetWindow::~QtWidgetWindow() = default;

std::uint32_t QtWidgetWindow::windowId() const {
    return static_cast<std::uint32_t>(widget_->winId());
}

bool QtWidgetWindow::isVisible() const {
    return widget_ && widget_->isVisible();
}

bool QtWidgetWindow::isKeyWindow() const {
    return widget_ && widget_->isActiveWindow();
}

Rect QtWidgetWindow::frame() const {
    if (!widget_) {
        return {};
    }
    QRect g = widget_->frameGeometry();
    return LinuxScreens::programFrame(g.x(), g.y(), g.width(), g.height());
}

bool QtWidgetWindow::isOnActiveSpace() const {
    return !widget_ || desktops_->isOnCurrentDesktop(windowId());
}

void QtWidgetWindow::setCollectionBehaviour(unsigned behaviour) {
    const bool wasSticky = (behaviour_ & canJoinAllSpaces) != 0;
    behaviour_ = behaviour;
    const bool sticky = (behaviour & canJoinAllSpaces) != 0;
    if (widget_ && sticky != wasSticky) {
        desktops_->setSticky(windowId(), sticky);
    }
}

void QtWidgetWindow::makeKeyAndOrderFront() {
    if (widget_) {
        widget_->show();
        widget_->raise();
        widget_->activateWindow();
    }
}

void QtWidgetWindow::orderFrontRegardless() {
    if (widget_) {
        widget_->show();
        widget_->raise();
    }
}

void QtWidgetWindow::orderOut() {
    if (widget_) {
        widget_->hide();
    }
}

bool QtWidgetWindow::isOcclusionVisible() const {
    return widget_ && desktops_->isViewable(windowId());
}

std::optional<bool> QtWidgetWindow::windowListShowsOnScreen() const {
    if (!widget_) {
        return std::nullopt;
    }
    return desktops_->isListedOnScreen(windowId());
}

} // namespace velto
