#include "Platform/Sim/SimLogging.hpp"

namespace velto {

void SimLogging::log(const std::string& subsystem, const std::string& category, LogLevel level,
                     const std::string& message) {
    std::lock_guard lock(mutex_);
    entries_.push_back({subsystem, category, level, message});
}

std::vector<SimLogging::Entry> SimLogging::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> SimLogging::messages(const std::string& category) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> list;
    for (const auto& e : entries_) {
        if (e.category == category) {
            list.push_back(e.message);
        }
    }
    return list;
}

} // namespace velto
