#pragma once
// The scrolling page every settings pane puts its sections on: the form scrolls when the window is shorter
// than the pane. Main thread only.

#include <QWidget>

class QVBoxLayout;

namespace velto::PaneLayout {

// Fills owner with a scroll area and answers the layout of the page inside it, into which the sections go
// from the top.
QVBoxLayout* page(QWidget& owner);

} // namespace velto::PaneLayout
