#include "Platform/Linux/QtLocalEventMonitors.hpp"

#include "Platform/Linux/QtKeyPress.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace velto {

namespace {

// Pressing a modifier alone changes the flags; it is no key-down of its own.
bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

class KeyFilter final : public QObject {
public:
    explicit KeyFilter(std::weak_ptr<QtLocalEventMonitors::State> state) : state_(std::move(state)) {}

    bool eventFilter(QObject* receiver, QEvent* event) override {
        // A press travels from its window to the focused widget and on to its parents; taking it where it
        // reaches the window hears it once, before any widget acts on it.
        if (event->type() != QEvent::KeyPress || !qobject_cast<QWindow*>(receiver)) {
            return false;
        }
        auto state = state_.lock();
        if (!state || state->monitors.empty()) {
            return false;
        }
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (isModifierKey(key.key())) {
            return false;
        }
        const auto press = QtKeyPress::from(key);
        LocalKeyEvent local;
        local.keyCode = press.keyCode;
        local.modifierFlags = press.modifiers;
        const QWidget* focused = QApplication::focusWidget();
        const QWidget* window = focused ? focused->window() : QApplication::activeWindow();
        local.isInLauncherPanel =
            window && window->property(QtLocalEventMonitors::launcherPanelProperty).toBool();
        local.window = QtLocalEventMonitors::identify(window);
        // A monitor added or removed by a handler takes effect from the next press.
        const auto monitors = state->monitors;
        for (const auto& monitor : monitors) {
            if (monitor.handler && monitor.handler(local)) {
                return true;
            }
        }
        return false;
    }

private:
    std::weak_ptr<QtLocalEventMonitors::State> state_;
};

class Monitor final : public LocalEventMonitor {
public:
    Monitor(std::weak_ptr<QtLocalEventMonitors::State> state, std::uint64_t id)
        : state_(std::move(state)), id_(id) {}
    ~Monitor() override {
        auto state = state_.lock();
        if (!state) {
            return;
        }
        std::erase_if(state->monitors, [this](const QtLocalEventMonitors::Entry& e) { return e.id == id_; });
        if (state->monitors.empty() && state->filter && QCoreApplication::instance()) {
            QCoreApplication::instance()->removeEventFilter(state->filter.get());
            state->filter.reset();
        }
    }

private:
    std::weak_ptr<QtLocalEventMonitors::State> state_;
    std::uint64_t id_;
};

} // namespace

QtLocalEventMonitors::QtLocalEventMonitors() : state_(std::make_shared<State>()) {}

QtLocalEventMonitors::~QtLocalEventMonitors() {
    if (state_->filter && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeEventFilter(state_->filter.get());
    }
}

std::unique_ptr<LocalEventMonitor>
QtLocalEventMonitors::addKeyDownMonitor(std::function<bool(const LocalKeyEvent&)> handler) {
    auto* application = QCoreApplication::instance();
    if (!application || !handler) {
        return nullptr;
    }
    if (!state_->filter) {
        state_->filter = std::make_unique<KeyFilter>(state_);
        application->installEventFilter(state_->filter.get());
    }
    const auto id = state_->nextId++;
    state_->monitors.push_back({id, std::move(handler)});
    return std::make_unique<Monitor>(state_, id);
}

} // namespace velto
