#pragma once
// The release-notes window "What's New in Velto": built on the first show, then the one window of the
// process; closing it only hides it, and a later show brings the same window, with what it loaded, forward.
// Main thread only.

#include <functional>
#include <string>

class QWidget;

namespace velto::ChangelogWindow {

inline constexpr const char* title = "What's New in Velto";
// The name the window goes by in the Space check.
inline constexpr const char* spaceName = "What's New";

// Builds the window when there is none, activates the program and brings the window forward, then runs the
// Space check on it.
void show();

// The window, or null before the first show.
QWidget* window();

// The check that pulls a window brought forward onto the active desktop, under a display name: the one
// every ordinary window of the program runs (see WindowPresentation). Without one, showing does no such
// check.
void setSpaceCheck(std::function<void(QWidget& window, const std::string& name)> check);

} // namespace velto::ChangelogWindow
