#pragma once
// Listening to the keyboard: the Input Monitoring grant and the Caps Lock state. Main thread only.

namespace velto {

enum class InputMonitoringAccess { granted, denied, unknown };

class InputMonitoring {
public:
    virtual ~InputMonitoring() = default;
    virtual InputMonitoringAccess access() const = 0;
    // Asks the system to prompt for the grant; the answer comes through access() later.
    virtual void requestAccess() = 0;
    // Turns the Caps Lock light and state off or on; false when it could not.
    virtual bool setCapsLockState(bool on) = 0;
};

} // namespace velto
