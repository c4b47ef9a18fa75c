#include "UI/ChangelogWindow.hpp"

#include "Platform/Platform.hpp"
#include "UI/ChangelogView.hpp"
#include "UI/WindowPlacement.hpp"

#include <QPointer>
#include <QVBoxLayout>

namespace velto::ChangelogWindow {

namespace {

QPointer<QWidget>& stored() {
    static QPointer<QWidget> window;
    return window;
}

std::function<void(QWidget&, const std::string&)>& spaceCheck() {
    static std::function<void(QWidget&, const std::string&)> check;
    return check;
}

QWidget* build() {
    auto* window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                            Qt::WindowMaximizeButtonHint);
    window->setObjectName("changelogWindow");
    window->setWindowTitle(title);
    auto model = std::make_unique<ChangelogViewModel>(
        platform().application().infoValue("CFBundleShortVersionString"));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ChangelogView(std::move(model)));
    window->resize(480, 440);
    WindowPlacement::centreOnScreen(*window);
    return window;
}

} // namespace

void show() {
    QPointer<QWidget>& window = stored();
    if (!window) {
        window = build();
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

void setSpaceCheck(std::function<void(QWidget& window, const std::string& name)> check) {
    spaceCheck() = std::move(check);
}

} // namespace velto::ChangelogWindow
