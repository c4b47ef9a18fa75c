#pragma once
// The system log. Messages are complete texts (formatted by the caller); subsystem and category are fields
// of their own. Any thread.

#include <string>

namespace velto {

enum class LogLevel { debug, info, defaultLevel, error, fault };

class Logging {
public:
    virtual ~Logging() = default;
    virtual void log(const std::string& subsystem, const std::string& category, LogLevel level,
                     const std::string& message) = 0;
};

} // namespace velto
