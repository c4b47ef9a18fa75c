#pragma once
// The simulated logging service. Thread-safe.

#include "Platform/Logging.hpp"

#include <mutex>
#include <string>
#include <vector>

namespace velto {

// Every message logged, in order. Thread-safe.
class SimLogging final : public Logging {
public:
    struct Entry {
        std::string subsystem;
        std::string category;
        LogLevel level;
        std::string message;
    };
    void log(const std::string& subsystem, const std::string& category, LogLevel level,
             const std::string& message) override;
    std::vector<Entry> entries() const;
    // The messages of one category.
    std::vector<std::string> messages(const std::string& category) const;

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

} // namespace velto
