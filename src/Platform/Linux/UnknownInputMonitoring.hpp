#pragma once
// The stand-in input-monitoring access: unknown, and Caps Lock cannot be set.
// Main thread; owned by the platform.

#include "Platform/InputMonitoring.hpp"

namespace velto {

class UnknownInputMonitoring final : public InputMonitoring {
public:
    InputMonitoringAccess access() const override { return InputMonitoringAccess::unknown; }
    void requestAccess() override {}
    bool setCapsLockState(bool) override { return false; }
};

} // namespace velto
