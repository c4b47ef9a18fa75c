#pragma once
// Key-down events delivered to the program's own windows, seen before the window handles them. Main thread.

#include <cstdint>
#include <functional>
#include <memory>

namespace velto {

struct LocalKeyEvent {
    std::uint16_t keyCode = 0;
    std::uint64_t modifierFlags = 0; // device-independent flags
    bool isInLauncherPanel = false;  // the event's window is the launcher panel
    std::uintptr_t window = 0;       // identifies the event's top-level window; 0 when it has none
};

// Removes the monitor when destroyed.
class LocalEventMonitor {
public:
    virtual ~LocalEventMonitor() = default;
};

class LocalEventMonitors {
public:
    virtual ~LocalEventMonitors() = default;
    // handler answers true to swallow the event. None when no monitor could be installed.
    virtual std::unique_ptr<LocalEventMonitor>
    addKeyDownMonitor(std::function<bool(const LocalKeyEvent&)> handler) = 0;
};

} // namespace velto
