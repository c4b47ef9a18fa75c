#include "UI/WindowPlacement.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace velto::WindowPlacement {

void centreOnScreen(QWidget& window) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

} // namespace velto::WindowPlacement
