#pragma once
// Simulated in-process key monitors: the test dispatches key-downs to them. Test thread only.

#include "Platform/LocalEventMonitors.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace velto {

class SimLocalEventMonitors final : public LocalEventMonitors {
public:
    std::unique_ptr<LocalEventMonitor>
    addKeyDownMonitor(std::function<bool(const LocalKeyEvent&)> handler) override;
    // Delivers a key-down to the monitors; answers whether one swallowed it.
    bool dispatch(const LocalKeyEvent& event);
    std::size_t monitorCount() const { return monitors_->size(); }
    bool refuses = false;

private:
    class Monitor;
    std::shared_ptr<std::map<std::uint64_t, std::function<bool(const LocalKeyEvent&)>>> monitors_ =
        std::make_shared<std::map<std::uint64_t, std::function<bool(const LocalKeyEvent&)>>>();
    std::uint64_t nextId_ = 1;
};

} // namespace velto
