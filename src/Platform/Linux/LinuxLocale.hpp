#pragma once
// The user's locale from ICU's default (the process's locale environment), its calendar, and the time
// zone from $TZ, else the zone the system's local-time link names, else /etc/timezone, else UTC. The zone is
// read fresh on every call, so a zone changed while the program runs is seen. Any thread; owned by the
// platform.

#include "Platform/LocaleService.hpp"

#include <string>

namespace velto {

class LinuxLocale final : public LocaleService {
public:
    explicit LinuxLocale(std::string localtimePath = "/etc/localtime",
                         std::string timezonePath = "/etc/timezone")
        : localtimePath_(std::move(localtimePath)), timezonePath_(std::move(timezonePath)) {}

    UserLocale current() const override;
    std::string localeIdentifier() const override;
    std::string timeZoneIdentifier() const;

private:
    std::string localtimePath_;
    std::string timezonePath_;
};

} // namespace velto
