#pragma once
// The window each process was last asked to bring forward, until the window manager has answered by
// changing the active window: a window raised and then its application activated right after must stay the
// one in front, though the window manager has not yet moved it there when the activation is sent.
// Thread-safe; shared by the services that raise and activate.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace velto {

class RaiseRequests final {
public:
    void requested(int pid, std::uint32_t window) {
        std::lock_guard lock(mutex_);
        windows_[pid] = window;
    }
    std::optional<std::uint32_t> pending(int pid) const {
        std::lock_guard lock(mutex_);
        auto it = windows_.find(pid);
        return it == windows_.end() ? std::nullopt : std::optional<std::uint32_t>(it->second);
    }
    // The active window changed: every request has had its answer.
    void answered() {
        std::lock_guard lock(mutex_);
        windows_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::map<int, std::uint32_t> windows_;
};

} // namespace velto
