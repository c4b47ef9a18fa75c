#pragma once
// The program's loggers, one per category, all under the application's bundle identifier as subsystem.
// Messages are fixed English sentences formatted by the caller. Any thread.

#include "Platform/Logging.hpp"

#include <string>

namespace velto {

class Logger {
public:
    Logger(std::string category) : category_(std::move(category)) {}
    const std::string& category() const { return category_; }
    // The routine level.
    void log(const std::string& message) const { write(LogLevel::defaultLevel, message); }
    // Anomalies: failed presses and raises, panels on the wrong Space, listener failures.
    void error(const std::string& message) const { write(LogLevel::error, message); }
    // Only the key listener switching itself off after repeated time-outs.
    void fault(const std::string& message) const { write(LogLevel::fault, message); }
    void write(LogLevel level, const std::string& message) const;

private:
    std::string category_;
};

namespace VeltoLog {
// Used when the running program reports no bundle identifier.
inline constexpr const char* fallbackSubsystem = "app.velto.Velto";
// The subsystem every logger writes under, read once.
const std::string& subsystem();

const Logger& hotkey();
const Logger& panel();
const Logger& menus();
const Logger& windows();
} // namespace VeltoLog

} // namespace velto
