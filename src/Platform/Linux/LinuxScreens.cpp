#include "Platform/Linux/LinuxScreens.hpp"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace velto {

namespace {

Rect fromQt(const QRect& r) {
    return Rect{{static_cast<double>(r.x()), static_cast<double>(r.y())},
                {static_cast<double>(r.width()), static_cast<double>(r.height())}};
}

bool hasGui() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

Screen standIn() {
    Screen screen;
    screen.identifier = 1;
    screen.name = "Screen";
    screen.frame = Rect{{0, 0}, {1920, 1080}};
    screen.visibleFrame = screen.frame;
    return screen;
}

} // namespace

Rect LinuxScreens::flipped(const Rect& qtRect, const Rect& qtPrimary) {
    return Rect{{qtRect.minX() - qtPrimary.minX(), qtPrimary.maxY() - qtRect.maxY()}, qtRect.size};
}

Rect LinuxScreens::primaryGeometry() {
    QScreen* screen = hasGui() ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen) {
        return {};
    }
    QRect r = screen->geometry();
    return Rect{{double(r.x()), double(r.y())}, {double(r.width()), double(r.height())}};
}

Rect LinuxScreens::programFrame(int x, int y, int width, int height) {
    return flipped(Rect{{double(x), double(y)}, {double(width), double(height)}}, primaryGeometry());
}

std::vector<Screen> LinuxScreens::screens() const {
    VELTO_CHECK_SEQUENCE(sequence_);
    if (!hasGui()) {
        return {standIn()};
    }
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) {
        return {};
    }
    Rect primaryRect = fromQt(primary->geometry());
    std::vector<QScreen*> ordered{primary};
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary) {
            ordered.push_back(screen);
        }
    }
    std::vector<Screen> list;
    std::uint32_t identifier = 1;
    for (QScreen* qs : ordered) {
        Screen screen;
        screen.identifier = identifier++;
        screen.name = qs->name().toStdString();
        screen.frame = flipped(fromQt(qs->geometry()), primaryRect);
        screen.visibleFrame = flipped(fromQt(qs->availableGeometry()), primaryRect);
        screen.backingScaleFactor = qs->devicePixelRatio();
        list.push_back(std::move(screen));
    }
    return list;
}

std::optional<Screen> LinuxScreens::mainScreen() const {
    VELTO_CHECK_SEQUENCE(sequence_);
    auto list = screens();
    if (list.empty()) {
        return std::nullopt;
    }
    return list.front();
}

Point LinuxScreens::mouseLocation() const {
    VELTO_CHECK_SEQUENCE(sequence_);
    if (!hasGui()) {
        return Point{960, 540};
    }
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) {
        return Point{};
    }
    QPoint p = QCursor::pos();
    Rect primaryRect = fromQt(primary->geometry());
    return Point{p.x() - primaryRect.minX(), primaryRect.maxY() - p.y()};
}

} // namespace velto
