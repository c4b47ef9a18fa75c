#pragma once
// The set-up window "Velto Setup": walks the user through the two permissions the key listener needs and
// lets the user try the trigger. One window at a time: showing it while it is visible only brings it
// forward, with what it showed; showing it after it was closed builds it anew. Main thread only.

class QWidget;

namespace velto {

class VeltoController;

namespace PermissionsWindow {

// The name the window goes by in the Space check.
inline constexpr const char* spaceName = "Setup window";

void show(VeltoController& controller);
// The window, or null while none is shown.
QWidget* window();
// Whether the window exists and has the keyboard: the trigger pressed to test it must not open the launcher.
bool isKeyWindow();

} // namespace PermissionsWindow

} // namespace velto
