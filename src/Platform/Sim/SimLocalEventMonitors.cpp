#include "Platform/Sim/SimLocalEventMonitors.hpp"

namespace velto {

class SimLocalEventMonitors::Monitor final : public LocalEventMonitor {
public:
    Monitor(std::weak_ptr<std::map<std::uint64_t, std::function<bool(const LocalKeyEvent&)>>> monitors,
            std::uint64_t id)
        : monitors_(std::move(monitors)), id_(id) {}
    ~Monitor() override {
        if (auto monitors = monitors_.lock()) {
            monitors->erase(id_);
        }
    }

private:
    std::weak_ptr<std::map<std::uint64_t, std::function<bool(const LocalKeyEvent&)>>> monitors_;
    std::uint64_t id_;
};

std::unique_ptr<LocalEventMonitor>
SimLocalEventMonitors::addKeyDownMonitor(std::function<bool(const LocalKeyEvent&)> handler) {
    if (refuses) {
        return nullptr;
    }
    auto id = nextId_++;
    (*monitors_)[id] = std::move(handler);
    return std::make_unique<Monitor>(monitors_, id);
}

bool SimLocalEventMonitors::dispatch(const LocalKeyEvent& event) {
    auto snapshot = *monitors_;
    for (auto& [id, handler] : snapshot) {
        if (handler(event)) {
            return true;
        }
    }
    return false;
}

} // namespace velto
