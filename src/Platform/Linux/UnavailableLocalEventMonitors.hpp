#pragma once
// The stand-in for in-process key monitors: none can be added. Main thread; owned by the platform.

#include "Platform/LocalEventMonitors.hpp"

#include <functional>
#include <memory>

namespace velto {

class UnavailableLocalEventMonitors final : public LocalEventMonitors {
public:
    std::unique_ptr<LocalEventMonitor> addKeyDownMonitor(std::function<bool(const LocalKeyEvent&)>) override {
        return nullptr;
    }
};

} // namespace velto
