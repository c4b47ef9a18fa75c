#include "Platform/Linux/QtKeyPress.hpp"

#include "Platform/KeyEvents.hpp"

#include <QKeyEvent>

#include <utility>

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
    // The letters, as the US layout places them.
    static constexpr std::uint16_t letters[] = {0,  11, 8,  2,  14, 3, 5,  4,  34, 38, 40, 37, 46,
                                                45, 31, 35, 12, 15, 1, 17, 32, 9,  13, 7,  16, 6};
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return letters[key - Qt::Key_A];
    }
    // F1 to F20.
    static constexpr std::uint16_t functionKeys[] = {122, 120, 99,  118, 96,  97,  98, 100, 101, 109,
                                                     103, 111, 105, 107, 113, 106, 64, 79,  80,  90};
    if (key >= Qt::Key_F1 && key <= Qt::Key_F20) {
        return functionKeys[key - Qt::Key_F1];
    }
    // Punctuation, unshifted and shifted, by the US key that types it.
    static constexpr std::pair<int, std::uint16_t> punctuation[] = {
        {Qt::Key_Equal, 24},       {Qt::Key_Plus, 24},         {Qt::Key_Minus, 27},
        {Qt::Key_Underscore, 27},  {Qt::Key_BracketRight, 30}, {Qt::Key_BraceRight, 30},
        {Qt::Key_BracketLeft, 33}, {Qt::Key_BraceLeft, 33},    {Qt::Key_Apostrophe, 39},
        {Qt::Key_QuoteDbl, 39},    {Qt::Key_Semicolon, 41},    {Qt::Key_Colon, 41},
        {Qt::Key_Backslash, 42},   {Qt::Key_Bar, 42},          {Qt::Key_Comma, 43},
        {Qt::Key_Less, 43},        {Qt::Key_Slash, 44},        {Qt::Key_Question, 44},
        {Qt::Key_Period, 47},      {Qt::Key_Greater, 47},      {Qt::Key_QuoteLeft, 50},
        {Qt::Key_AsciiTilde, 50},  {Qt::Key_Exclam, 18},       {Qt::Key_At, 19},
        {Qt::Key_NumberSign, 20},  {Qt::Key_Dollar, 21},       {Qt::Key_Percent, 23},
        {Qt::Key_AsciiCircum, 22}, {Qt::Key_Ampersand, 26},    {Qt::Key_Asterisk, 28},
        {Qt::Key_ParenLeft, 25},   {Qt::Key_ParenRight, 29},   {Qt::Key_Delete, 117},
        {Qt::Key_Home, 115},       {Qt::Key_End, 119},         {Qt::Key_PageUp, 116},
        {Qt::Key_PageDown, 121},
    };
    for (const auto& [qtKey, code] : punctuation) {
        if (qtKey == key) {
            return code;
        }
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
