#pragma once
// How the program's ordinary windows (release notes, set-up) come forward: centred on the primary screen
// when built, then brought to the front with the keyboard, the program activated, and pulled onto the
// active desktop by the Space check under the window's display name. Main thread only.

#include <functional>
#include <string>

class QWidget;

namespace velto::WindowPresentation {

using SpaceCheck = std::function<void(QWidget& window, const std::string& name)>;

// The check that pulls a window brought forward onto the active desktop; the application installs it once.
// Without one, bringing forward does no such check.
void setSpaceCheck(SpaceCheck check);

// Centres the window on the primary screen's available area.
void centre(QWidget& window);
// Activates the program, shows the window in front with the keyboard and runs the Space check.
void bringForward(QWidget& window, const std::string& name);

} // namespace velto::WindowPresentation
