#pragma once
// The user's locale, calendar and time zone, read fresh on every call (the user may change them while the
// program runs). Any thread.

#include <string>
#include <vector>

namespace velto {

struct UserLocale {
    std::string localeIdentifier = "en_US";       // ICU form: language_REGION, with @keywords when set
    std::string calendarIdentifier = "gregorian"; // ICU calendar type
    std::string timeZoneIdentifier = "UTC";       // IANA name
    std::vector<std::string> preferredLanguages{"en-US"};
    bool operator==(const UserLocale&) const = default;
};

class LocaleService {
public:
    virtual ~LocaleService() = default;
    virtual UserLocale current() const = 0;
    // The locale alone, for what needs nothing else (sorting and comparing text): a backend may answer it
    // without reading the calendar and the time zone.
    virtual std::string localeIdentifier() const { return current().localeIdentifier; }
};

} // namespace velto
