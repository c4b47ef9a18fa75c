#include "Platform/Linux/QtKeyPress.hpp"

#include "Platform/KeyEvents.hpp"

#include <QKeyEvent>

namespace velto::QtKeyPress {

namespace {

std::uint16_t virtualKeyCode(int key) {
    switch (key) {
    case Qt::Key_Return:
        return LauncherKeys::returnKey;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return LauncherKeys::tab;
    case Qt::Key_Escape:
        return LauncherKeys::escape;
    case Qt::Key_Left:
        return LauncherKeys::leftArrow;
    case Qt::Key_Right:
        return LauncherKeys::rightArrow;
    case Qt::Key_Down:
        return LauncherKeys::downArrow;
    case Qt::Key_Up:
        return LauncherKeys::upArrow;
    case Qt::Key_Enter:
        return 76;
    case Qt::Key_Backspace:
        return 51;
    case Qt::Key_Space:
        return 49;
    default:
        break;
    }
    // The digit row, as the US layout places it.
    static constexpr std::uint16_t digits[] = {29, 18, 19, 20, 21, 23, 22, 26, 28, 25};
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return digits[key - Qt::Key_0];
    }
    return 0xffff;
}

// The Latin-1 key symbols are their own code points; other symbols type nothing the launcher reads.
std::string layoutCharacters(const QKeyEvent& event) {
    quint32 symbol = event.nativeVirtualKey();
    if (symbol == 0) {
        // No native event (a synthesised press): Qt's key is the unmodified key.
        symbol = quint32(event.key());
        if (symbol >= 'A' && symbol <= 'Z') {
            symbol += 'a' - 'A';
        }
    }
    if (symbol >= 0x20 && symbol <= 0x7e) {
        return std::string(1, char(symbol));
    }
    return {};
}

} // namespace

LauncherKeys::Press from(const QKeyEvent& event) {
    LauncherKeys::Press press;
    press.keyCode = virtualKeyCode(event.key());
    press.isRepeat = event.isAutoRepeat();
    press.characters = layoutCharacters(event);
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers & Qt::ShiftModifier) {
        press.modifiers |= ModifierFlag::shift;
    }
    if (modifiers & Qt::ControlModifier) {
        press.modifiers |= ModifierFlag::control;
    }
    if (modifiers & Qt::AltModifier) {
        press.modifiers |= ModifierFlag::option;
    }
    if (modifiers & Qt::MetaModifier) {
        press.modifiers |= ModifierFlag::command;
    }
    if (modifiers & Qt::KeypadModifier) {
        press.modifiers |= ModifierFlag::numericPad;
    }
    return press;
}

} // namespace velto::QtKeyPress
