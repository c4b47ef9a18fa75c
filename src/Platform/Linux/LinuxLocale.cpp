#include "Platform/Linux/LinuxLocale.hpp"

#include "Platform/Linux/PosixFiles.hpp"

#include <climits>
#include <cstdlib>
#include <memory>

#include <unistd.h>

#include <unicode/calendar.h>
#include <unicode/locid.h>

namespace velto {

namespace {

// The IANA name in a path into the zone database: "/usr/share/zoneinfo/Europe/Berlin" -> "Europe/Berlin".
std::string zoneInPath(const std::string& path) {
    const std::string marker = "zoneinfo/";
    auto at = path.rfind(marker);
    if (at == std::string::npos) {
        return {};
    }
    std::string zone = path.substr(at + marker.size());
    // The "posix/" and "right/" trees hold the same zones under other rules.
    for (const char* prefix : {"posix/", "right/"}) {
        if (zone.rfind(prefix, 0) == 0) {
            zone = zone.substr(std::char_traits<char>::length(prefix));
        }
    }
    return zone;
}

std::string trimmed(const std::string& text) {
    auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) {
        return {};
    }
    auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

} // namespace

std::string LinuxLocale::timeZoneIdentifier() const {
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        std::string value = tz;
        if (value.front() == ':') {
            value.erase(0, 1);
        }
        if (!value.empty() && value.front() == '/') {
            if (auto zone = zoneInPath(value); !zone.empty()) {
                return zone;
            }
        } else if (!value.empty()) {
            return value;
        }
    }
    char target[PATH_MAX];
    ssize_t n = ::readlink(localtimePath_.c_str(), target, sizeof target - 1);
    if (n > 0) {
        if (auto zone = zoneInPath(std::string(target, static_cast<std::size_t>(n))); !zone.empty()) {
            return zone;
        }
    }
    if (auto text = PosixFiles::read(timezonePath_, 4096)) {
        auto line = trimmed(text->substr(0, text->find('\n')));
        if (!line.empty()) {
            return line;
        }
    }
    return "UTC";
}

std::string LinuxLocale::localeIdentifier() const {
    if (const char* name = icu::Locale::getDefault().getName(); name && *name) {
        return name;
    }
    return UserLocale{}.localeIdentifier;
}

UserLocale LinuxLocale::current() const {
    UserLocale locale;
    const icu::Locale& icuLocale = icu::Locale::getDefault();
    locale.localeIdentifier = localeIdentifier();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icuLocale, status));
    if (U_SUCCESS(status) && calendar) {
        if (const char* type = calendar->getType(); type && *type) {
            locale.calendarIdentifier = type;
        }
    }
    status = U_ZERO_ERROR;
    std::string tag = icuLocale.toLanguageTag<std::string>(status);
    if (U_SUCCESS(status) && !tag.empty()) {
        locale.preferredLanguages = {tag};
    }
    locale.timeZoneIdentifier = timeZoneIdentifier();
    return locale;
}

} // namespace velto
