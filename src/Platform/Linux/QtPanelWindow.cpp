#include "Platform/Linux/QtPanelWindow.hpp"

#include "Platform/Linux/QtLocalEventMonitors.hpp"

#include "Platform/Linux/LinuxScreens.hpp"
#include "Platform/Linux/WidgetPanelContent.hpp"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <utility>

namespace velto {

namespace {} // namespace

// The top-level widget: hosts the content in a layout that sizes the window to it, and turns the window
// system's notices into the panel's.
class QtPanelWindow::Surface final : public QWidget {
public:
    explicit Surface(QtPanelWindow& owner, const PanelWindows::Style& style)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               (style.canBecomeKey ? Qt::WindowFlags() : Qt::WindowDoesNotAcceptFocus)),
          owner_(owner) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating, !style.canBecomeKey);
        setAttribute(Qt::WA_X11NetWmWindowTypeUtility);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        resize(int(style.contentSize.width), int(style.contentSize.height));
    }

protected:
    bool event(QEvent* event) override {
        bool handled = QWidget::event(event);
        switch (event->type()) {
        case QEvent::Resize:
            if (owner_.onDidResize) {
                owner_.onDidResize();
            }
            break;
        case QEvent::DynamicPropertyChange:
        case QEvent::WinIdChange:
            owner_.applyBlur();
            break;
        case QEvent::WindowDeactivate:
            if (owner_.onDidResignKey) {
                owner_.onDidResignKey();
            }
            break;
        default:
            break;
        }
        return handled;
    }

private:
    QtPanelWindow& owner_;
    friend class QtPanelWindow;
};

// Qt keeps thinking a hidden window has the focus, so a panel shown again is never told it was activated
// and, later, never that it lost the keyboard. The X server's own focus-out events say it reliably; each is
// checked once the event loop gets to it, since the panel may have taken the keyboard back by then (a
// forced move to the current desktop orders it out and in again).
class QtPanelWindow::FocusWatcher final : public QAbstractNativeEventFilter {
public:
    explicit FocusWatcher(QtPanelWindow& owner) : owner_(owner) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") {
            return false;
        }
        auto* event = static_cast<xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_FOCUS_OUT) {
            return false;
        }
        auto* focus = reinterpret_cast<xcb_focus_out_event_t*>(event);
        bool ours =
            owner_.surface_->testAttribute(Qt::WA_WState_Created) && focus->event == owner_.windowId();
        bool real = focus->mode != XCB_NOTIFY_MODE_GRAB && focus->mode != XCB_NOTIFY_MODE_UNGRAB &&
                    focus->detail != XCB_NOTIFY_DETAIL_INFERIOR && focus->detail != XCB_NOTIFY_DETAIL_POINTER;
        if (ours && real) {
            QMetaObject::invokeMethod(
                owner_.surface_.get(), [&owner = owner_] { owner.checkKeyLoss(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QtPanelWindow& owner_;
};

QtPanelWindow::QtPanelWindow(const PanelWindows::Style& style, X11Desktops& desktops)
    : style_(style), desktops_(desktops), surface_(std::make_unique<Surface>(*this, style)),
      behaviour_(style.collectionBehaviour) {
    // The panel that takes the keyboard is the launcher's; the key monitors tell presses aimed at it apart.
    surface_->setProperty(QtLocalEventMonitors::launcherPanelProperty, style.canBecomeKey);
    if (desktops_.isAvailable() && style.canBecomeKey) {
        focusWatcher_ = std::make_unique<FocusWatcher>(*this);
        QCoreApplication::instance()->installNativeEventFilter(focusWatcher_.get());
    }
}

void QtPanelWindow::checkKeyLoss() {
    if (isVisible() && desktops_.inputFocus() != windowId() && onDidResignKey) {
        onDidResignKey();
    }
}

QtPanelWindow::~QtPanelWindow() {
    if (focusWatcher_ && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(focusWatcher_.get());
    }
    onDidResize = nullptr;
    onDidResignKey = nullptr;
    setContent(nullptr);
}

QWidget* QtPanelWindow::widget() const {
    return surface_.get();
}

std::uint32_t QtPanelWindow::windowId() const {
    return static_cast<std::uint32_t>(surface_->winId());
}

bool QtPanelWindow::isVisible() const {
    return surface_->isVisible();
}

bool QtPanelWindow::isKeyWindow() const {
    if (desktops_.isAvailable()) {
        return isVisible() && desktops_.inputFocus() == windowId();
    }
    return surface_->isActiveWindow();
}

Rect QtPanelWindow::frame() const {
    QRect g = surface_->geometry();
    return LinuxScreens::programFrame(g.x(), g.y(), g.width(), g.height());
}

bool QtPanelWindow::isOnActiveSpace() const {
    return desktops_.isOnCurrentDesktop(windowId());
}

void QtPanelWindow::setCollectionBehaviour(unsigned behaviour) {
    bool wasSticky = (behaviour_ & canJoinAllSpaces) != 0;
    behaviour_ = behaviour;
    bool sticky = (behaviour & canJoinAllSpaces) != 0;
    if (sticky != wasSticky || !surface_->testAttribute(Qt::WA_WState_Created)) {
        desktops_.setSticky(windowId(), sticky);
    }
}

void QtPanelWindow::orderFront(bool takesKey) {
    if (!surface_->isVisible()) {
        if (takesKey && style_.canBecomeKey) {
            previousFocus_ = desktops_.focusedWindow();
            if (previousFocus_ == windowId()) {
                previousFocus_.reset();
            }
        }
        desktops_.setSticky(windowId(), (behaviour_ & canJoinAllSpaces) != 0);
        desktops_.setOutOfWindowCycle(windowId(), (behaviour_ & ignoresCycle) != 0);
        surface_->show();
    }
    if (behaviour_ & moveToActiveSpace) {
        desktops_.moveToCurrentDesktop(windowId());
    }
    surface_->raise();
    if (takesKey && style_.canBecomeKey) {
        surface_->activateWindow();
    }
}

void QtPanelWindow::makeKeyAndOrderFront() {
    orderFront(true);
}

void QtPanelWindow::orderFrontRegardless() {
    orderFront(false);
}

void QtPanelWindow::orderOut() {
    if (!surface_->isVisible()) {
        return;
    }
    surface_->hide();
    if (auto previous = std::exchange(previousFocus_, std::nullopt)) {
        desktops_.focus(*previous);
    }
}

bool QtPanelWindow::isOcclusionVisible() const {
    if (!desktops_.isAvailable()) {
        return surface_->isVisible() && surface_->windowHandle() && surface_->windowHandle()->isExposed();
    }
    return desktops_.isViewable(windowId());
}

std::optional<bool> QtPanelWindow::windowListShowsOnScreen() const {
    if (!surface_->testAttribute(Qt::WA_WState_Created)) {
        return std::nullopt;
    }
    return desktops_.isListedOnScreen(windowId());
}

void QtPanelWindow::setFrameOrigin(Point origin) {
    Rect primary = LinuxScreens::primaryGeometry();
    QSize size = surface_->size();
    // Qt positions in whole device-independent pixels.
    int x = int(std::lround(origin.x + primary.minX()));
    int y = int(std::lround(primary.maxY() - (origin.y + size.height())));
    surface_->move(x, y);
}

void QtPanelWindow::setContentSize(Size size) {
    surface_->resize(int(std::lround(size.width)), int(std::lround(size.height)));
}

void QtPanelWindow::layoutIfNeeded() {
    if (auto* layout = surface_->layout()) {
        layout->activate();
    }
}

std::optional<Size> QtPanelWindow::fittingSize() const {
    auto* content = dynamic_cast<WidgetPanelContent*>(content_.get());
    if (!content || !content->widget()) {
        return std::nullopt;
    }
    QWidget* widget = content->widget();
    QSize hint = widget->sizeHint().expandedTo(widget->minimumSize()).boundedTo(widget->maximumSize());
    return Size{double(hint.width()), double(hint.height())};
}

void QtPanelWindow::setContent(std::shared_ptr<PanelContent> content) {
    if (auto* old = dynamic_cast<WidgetPanelContent*>(content_.get()); old && old->widget()) {
        surface_->layout()->removeWidget(old->widget());
        old->widget()->setParent(nullptr);
    }
    content_ = std::move(content);
    if (auto* hosted = dynamic_cast<WidgetPanelContent*>(content_.get()); hosted && hosted->widget()) {
        surface_->layout()->addWidget(hosted->widget());
        hosted->widget()->show();
    }
}

void QtPanelWindow::applyBlur() {
    bool blur = surface_->property(WidgetPanelContent::blurBehindProperty).toBool();
    if (surface_->testAttribute(Qt::WA_WState_Created)) {
        desktops_.setBlurBehind(windowId(), blur);
    }
}

} // namespace velto
