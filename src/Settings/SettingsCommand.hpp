#pragma once
// The application's own settings command: Control-comma (this desktop's Command-comma) pressed in any of
// Velto's windows opens the settings, as the application menu's Settings item would. It stands back while a
// shortcut recorder records, so Command-comma can be recorded. Main thread only; made once by the
// application, after the platform.

#include "Platform/LocalEventMonitors.hpp"

#include <functional>
#include <memory>

namespace velto {

class SettingsCommand final {
public:
    static constexpr std::uint16_t commaKeyCode = 43;

    explicit SettingsCommand(std::function<void()> openSettings);
    SettingsCommand(const SettingsCommand&) = delete;
    SettingsCommand& operator=(const SettingsCommand&) = delete;

    // Whether a press is the command.
    static bool matches(const LocalKeyEvent& event);

private:
    std::function<void()> openSettings_;
    std::unique_ptr<LocalEventMonitor> monitor_;
};

} // namespace velto
