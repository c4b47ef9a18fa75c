#include "UI/Settings/SettingsWindow.hpp"

#include "Platform/Platform.hpp"
#include "UI/WindowPresentation.hpp"

#include <QPointer>
#include <QVBoxLayout>

#include <array>

namespace velto::SettingsWindow {

namespace {

struct State {
    QPointer<QWidget> window;
    QPointer<SettingsView> view;
    std::array<SettingsView::PaneFactory, 5> factories;
    std::function<void(QWidget&, const std::string&)> spaceCheck;
};

State& state() {
    static State s;
    return s;
}

void bringForward(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
    if (auto& check = state().spaceCheck) {
        check(window, spaceName);
    }
}

QWidget* build(VeltoController& controller) {
    auto* window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setObjectName("settingsWindow");
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new SettingsView(controller, state().factories, window);
    layout->addWidget(view);
    // Like the desktop's own preference windows, the title names the pane shown.
    window->setWindowTitle(view->tabText(view->currentIndex()));
    QObject::connect(view, &QTabWidget::currentChanged, window,
                     [window, view](int index) { window->setWindowTitle(view->tabText(index)); });
    state().view = view;
    window->resize(SettingsView::contentWidth, SettingsView::contentMinimumHeight);
    WindowPresentation::centre(*window);
    return window;
}

} // namespace

void setPaneFactory(SettingsView::Tab tab, SettingsView::PaneFactory factory) {
    state().factories[std::size_t(tab)] = std::move(factory);
}

void setSpaceCheck(std::function<void(QWidget& window, const std::string& name)> check) {
    state().spaceCheck = std::move(check);
}

void present(VeltoController& controller) {
    platform().application().activate();
    auto& window = state().window;
    if (!window) {
        window = build(controller);
    }
    bringForward(*window);
}

QWidget* window() {
    return state().window.data();
}

SettingsView* view() {
    return state().view.data();
}

void destroy() {
    delete state().window.data();
}

} // namespace velto::SettingsWindow
