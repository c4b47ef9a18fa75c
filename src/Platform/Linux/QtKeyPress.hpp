#pragma once
// A Qt key press in the program's own terms: the virtual key code, the modifier flags (Super is Command,
// Alt is Option) and what the key types in the current layout with no modifier held, taken from the
// layout's key symbol rather than the text Qt derives with the modifiers. Main thread.

#include "Launcher/LauncherKeys.hpp"

class QKeyEvent;

namespace velto::QtKeyPress {

LauncherKeys::Press from(const QKeyEvent& event);

} // namespace velto::QtKeyPress
