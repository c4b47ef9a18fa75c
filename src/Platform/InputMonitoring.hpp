#pragma once
// Listening to the keyboard: the Input Monitoring grant and the Caps Lock state. Main thread only.

#include <string>

namespace velto {

enum class InputMonitoringAccess { granted, denied, unknown };

class InputMonitoring {
public:
    virtual ~InputMonitoring() = default;
    virtual InputMonitoringAccess access() const = 0;
    // Whether synthetic keys may be posted and keys rewritten.
    virtual bool mayPost() const { return access() == InputMonitoringAccess::granted; }
    // Why listening or posting is not allowed, with what the user can do about it; empty when both are.
    virtual std::string refusal() const { return {}; }
    // Asks the system to prompt for the grant; the answer comes through access() later.
    virtual void requestAccess() = 0;
    // Turns the Caps Lock light and state off or on; false when it could not.
    virtual bool setCapsLockState(bool on) = 0;
};

} // namespace velto
