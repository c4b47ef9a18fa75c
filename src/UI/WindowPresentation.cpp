#include "UI/WindowPresentation.hpp"

#include "Platform/Platform.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace velto::WindowPresentation {

namespace {

SpaceCheck& installed() {
    static SpaceCheck check;
    return check;
}

} // namespace

void setSpaceCheck(SpaceCheck check) {
    installed() = std::move(check);
}

void centre(QWidget& window) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

void bringForward(QWidget& window, const std::string& name) {
    platform().application().activate();
    window.show();
    window.raise();
    window.activateWindow();
    if (auto& check = installed()) {
        check(window, name);
    }
}

} // namespace velto::WindowPresentation
