#pragma once
// The replacement of the system's Command-Tab switcher, as the launcher core uses it: the key listener's
// Command-Tab events are handed to it, and it tells the core when switching begins and when the user asked
// to search windows instead. Main thread; owned by the controller.

#include "Hotkey/HotkeyManager.hpp"

#include <functional>

namespace velto {

class AppSwitcher;
class VeltoSettings;

class CommandTabSwitcher final {
public:
    CommandTabSwitcher(AppSwitcher& appSwitcher, const VeltoSettings& settings)
        : appSwitcher_(appSwitcher), settings_(settings) {}
    CommandTabSwitcher(const CommandTabSwitcher&) = delete;
    CommandTabSwitcher& operator=(const CommandTabSwitcher&) = delete;

    // Switching itself (the overlay, stepping, choosing, quitting) arrives with the switcher's own window;
    // what the core relies on is already here: the window-search event ends switching and asks for the
    // window search.
    void handle(const HotkeyManager::CommandTabEvent& event);
    bool isSwitching() const { return switching_; }

    std::function<void()> onBegin;
    std::function<void()> onSearchWindows;

private:
    [[maybe_unused]] AppSwitcher& appSwitcher_;
    [[maybe_unused]] const VeltoSettings& settings_;
    bool switching_ = false;
};

} // namespace velto
