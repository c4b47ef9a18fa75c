#include "Platform/Linux/JournalLogging.hpp"

#include <sys/stat.h>
#include <syslog.h>

#define SD_JOURNAL_SUPPRESS_LOCATION
#include <systemd/sd-journal.h>

namespace velto {

int JournalLogging::priority(LogLevel level) {
    switch (level) {
    case LogLevel::debug:
        return LOG_DEBUG;
    case LogLevel::info:
        return LOG_INFO;
    case LogLevel::defaultLevel:
        return LOG_NOTICE;
    case LogLevel::error:
        return LOG_ERR;
    case LogLevel::fault:
        return LOG_CRIT;
    }
    return LOG_NOTICE;
}

const char* JournalLogging::levelName(LogLevel level) {
    switch (level) {
    case LogLevel::debug:
        return "debug";
    case LogLevel::info:
        return "info";
    case LogLevel::defaultLevel:
        return "default";
    case LogLevel::error:
        return "error";
    case LogLevel::fault:
        return "fault";
    }
    return "default";
}

std::string JournalLogging::fallbackLine(const std::string& category, LogLevel level,
                                         const std::string& message) {
    std::string line = "velto[" + category + "] " + levelName(level) + ": " + message;
    for (char& c : line) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    line += '\n';
    return line;
}

bool JournalLogging::hasJournal() const {
    struct stat st {};
    return ::stat(socketPath_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

void JournalLogging::log(const std::string& subsystem, const std::string& category, LogLevel level,
                         const std::string& message) {
    if (hasJournal() &&
        sd_journal_send("MESSAGE=%s", message.c_str(), "PRIORITY=%i", priority(level),
                        "SYSLOG_IDENTIFIER=velto", "VELTO_SUBSYSTEM=%s", subsystem.c_str(),
                        "VELTO_CATEGORY=%s", category.c_str(), static_cast<const char*>(nullptr)) >= 0) {
        return;
    }
    if (!fallback_) {
        return;
    }
    // One write per line, so lines of several threads never interleave.
    std::string line = fallbackLine(category, level, message);
    std::fwrite(line.data(), 1, line.size(), fallback_);
    std::fflush(fallback_);
}

} // namespace velto
