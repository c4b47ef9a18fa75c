#pragma once
// Simulated input-monitoring access and Caps Lock state. Test thread only.

#include "Platform/InputMonitoring.hpp"

#include <vector>

namespace velto {

class SimInputMonitoring final : public InputMonitoring {
public:
    InputMonitoringAccess access() const override { return accessValue; }
    void requestAccess() override { ++requests; }
    bool setCapsLockState(bool on) override {
        capsLockStates.push_back(on);
        return true;
    }
    InputMonitoringAccess accessValue = InputMonitoringAccess::granted;
    int requests = 0;
    std::vector<bool> capsLockStates;
};

} // namespace velto
