#include "Support/VeltoLog.hpp"

#include "Platform/Platform.hpp"

namespace velto {

void Logger::write(LogLevel level, const std::string& message) const {
    platform().logging().log(VeltoLog::subsystem(), category_, level, message);
}

namespace VeltoLog {

const std::string& subsystem() {
    static const std::string value = [] {
        auto identifier = platform().application().bundleIdentifier();
        return identifier && !identifier->empty() ? *identifier : std::string(fallbackSubsystem);
    }();
    return value;
}

const Logger& hotkey() {
    static const Logger logger("hotkey");
    return logger;
}

const Logger& panel() {
    static const Logger logger("panel");
    return logger;
}

const Logger& menus() {
    static const Logger logger("menus");
    return logger;
}

const Logger& windows() {
    static const Logger logger("windows");
    return logger;
}

} // namespace VeltoLog
} // namespace velto
