#include "UI/ChangelogWindow.hpp"

#include "Platform/Platform.hpp"
#include "UI/ChangelogView.hpp"
#include "UI/WindowPresentation.hpp"

#include <QPointer>
#include <QVBoxLayout>

namespace velto::ChangelogWindow {

namespace {

QPointer<QWidget>& stored() {
    static QPointer<QWidget> window;
    return window;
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
    WindowPresentation::centre(*window);
    return window;
}

} // namespace

void show() {
    QPointer<QWidget>& window = stored();
    if (!window) {
        window = build();
    }
    WindowPresentation::bringForward(*window, spaceName);
}

QWidget* window() {
    return stored().data();
}

void setSpaceCheck(std::function<void(QWidget& window, const std::string& name)> check) {
    WindowPresentation::setSpaceCheck(std::move(check));
}

} // namespace velto::ChangelogWindow
