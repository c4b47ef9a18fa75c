#include "Launcher/LauncherKeys.hpp"

#include "Platform/KeyEvents.hpp"

namespace velto {

namespace {

// A decimal whole number of one to nine, read from the whole of the key's characters.
int digitValue(const std::string& characters) {
    if (characters.size() != 1 || characters[0] < '0' || characters[0] > '9') {
        return -1;
    }
    return characters[0] - '0';
}

} // namespace

LauncherKeys::Decision LauncherKeys::decide(const Press& press, const Context& context) {
    using A = Action;
    const bool option = (press.modifiers & ModifierFlag::option) != 0;
    const bool command = (press.modifiers & ModifierFlag::command) != 0;
    const std::uint16_t key = press.keyCode;
    const bool isArrow = key == upArrow || key == downArrow;

    // Holding a key repeats only the arrows: a held Escape clears without then hiding, a held Return runs
    // once.
    if (press.isRepeat && !isArrow) {
        return {};
    }
    if (key == upArrow && option) {
        return {A::recallOlder, true, true};
    }
    if (key == downArrow && option) {
        return {A::recallNewer, true, true};
    }
    if (key == downArrow) {
        return {A::moveDown, true, true};
    }
    if (key == upArrow) {
        return {A::moveUp, true, true};
    }
    if (key == tab || key == rightArrow) {
        if (context.hasCompletion) {
            return {A::acceptCompletion, true, false};
        }
        return {};
    }
    if (key == returnKey) {
        return {command ? A::revealSelection : A::runSelection, true, false};
    }
    if (key == escape) {
        return {context.queryIsEmpty ? A::hide : A::clearQuery, true, false};
    }
    if (command) {
        int n = digitValue(press.characters);
        if (n >= 1 && n <= 9 && n <= context.resultCount) {
            return {A::runNumbered, true, false, n - 1};
        }
    }
    return {};
}

} // namespace velto
