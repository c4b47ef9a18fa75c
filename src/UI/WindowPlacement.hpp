#pragma once
// Where Velto's ordinary windows (the release notes, the settings) first appear: centred in the primary
// screen's free area, as the desktop places a new window of its own. Main thread only.

class QWidget;

namespace velto::WindowPlacement {

// Moves the window so that its frame stands centred on the primary screen; without a screen, nothing.
void centreOnScreen(QWidget& window);

} // namespace velto::WindowPlacement
