#pragma once
// The log on the systemd journal: the message, its priority, SYSLOG_IDENTIFIER=velto and the subsystem and
// category in fields of their own (VELTO_SUBSYSTEM, VELTO_CATEGORY), so `journalctl VELTO_CATEGORY=hotkey`
// finds one category. Where there is no journal (no socket at the journal's path) or it refuses a message,
// the message goes to a stream instead as one line: "velto[category] level: message". Any thread; owned by
// the platform.

#include "Platform/Logging.hpp"

#include <cstdio>
#include <string>

namespace velto {

class JournalLogging final : public Logging {
public:
    static constexpr const char* defaultSocketPath = "/run/systemd/journal/socket";

    explicit JournalLogging(std::string socketPath = defaultSocketPath, std::FILE* fallback = stderr)
        : socketPath_(std::move(socketPath)), fallback_(fallback) {}

    void log(const std::string& subsystem, const std::string& category, LogLevel level,
             const std::string& message) override;

    // The syslog priority of a level.
    static int priority(LogLevel level);
    // The word the fallback line shows for a level.
    static const char* levelName(LogLevel level);
    // The fallback line, newline included; line breaks in the message become spaces.
    static std::string fallbackLine(const std::string& category, LogLevel level, const std::string& message);

    // Whether the journal's socket is there now (checked again for every message).
    bool hasJournal() const;

private:
    std::string socketPath_;
    std::FILE* fallback_;
};

} // namespace velto
