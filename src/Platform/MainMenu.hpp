#pragma once
// The application's main menu. Main thread only.

namespace velto {

class MainMenu {
public:
    virtual ~MainMenu() = default;
    virtual bool hasEditMenu() const = 0;
    // Adds the standard Edit menu (undo, redo, cut, copy, paste, select all).
    virtual void addEditMenu() = 0;
};

} // namespace velto
