#pragma once
// The settings window, titled after the pane it shows: built on the first request, then the one settings
// window of the process; closing it only hides it. Every request activates the program and brings the window
// forward and onto the desktop the user is on. Main thread only.

#include "UI/Settings/SettingsView.hpp"

#include <functional>
#include <string>

class QWidget;

namespace velto {

class VeltoController;

namespace SettingsWindow {

// The name the window goes by in the Space check.
inline constexpr const char* spaceName = "Settings";

// Registers the pane of a tab; takes effect for a window built afterwards.
void setPaneFactory(SettingsView::Tab tab, SettingsView::PaneFactory factory);
// The check that pulls a window brought forward onto the active desktop; installed once by the application.
void setSpaceCheck(std::function<void(QWidget& window, const std::string& name)> check);

// Builds the window on the first call, then activates the program, raises the window and runs the Space
// check on it.
void present(VeltoController& controller);

// The window, or null before the first present (or once it was destroyed).
QWidget* window();
SettingsView* view();
// Destroys the window (the tests' clean slate; the next present builds a new one).
void destroy();

} // namespace SettingsWindow
} // namespace velto
