#pragma once
// The application's two scenes beside the launcher: the item in the desktop's panel with its menu, and the
// settings window with its panes and its Control-comma command. Made once by the application after the
// delegate, shown when start-up runs; the controller and the neighbours' windows outlive it. Main thread.

#include "App/Neighbours.hpp"

#include <memory>

namespace velto {

class MenuBarItem;
class SettingsCommand;
class VeltoController;

class AppScenes final {
public:
    AppScenes(VeltoController& controller, Neighbours windows);
    ~AppScenes();
    AppScenes(const AppScenes&) = delete;
    AppScenes& operator=(const AppScenes&) = delete;

    // Puts the item in the panel (where the desktop has one).
    void show();
    // The menu's "Settings…" and Control-comma.
    void presentSettings();

    MenuBarItem& menuBarItem() { return *menuBar_; }

private:
    VeltoController& controller_;
    Neighbours windows_;
    std::unique_ptr<MenuBarItem> menuBar_;
    std::unique_ptr<SettingsCommand> settingsCommand_;
};

} // namespace velto
