#include "Base/Calendar.hpp"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>

#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace velto::Calendar {

namespace {

constexpr double millisecondsPerDay = 86400000.0;

struct CalendarEntry {
    explicit CalendarEntry(std::unique_ptr<icu::Calendar> made) : calendar(std::move(made)) {}
    std::mutex mutex; // an ICU calendar is changed by every computation
    std::unique_ptr<icu::Calendar> calendar;
};

std::unique_ptr<icu::Calendar> makeCalendar(const std::string& type) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale("en_US");
    if (!type.empty()) {
        locale.setKeywordValue("calendar", type.c_str(), status);
        status = U_ZERO_ERROR;
    }
    // Civil days are counted in GMT, so no zone rule ever shifts a day.
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
        new icu::SimpleTimeZone(0, icu::UnicodeString(u"GMT")), locale, status));
    if (U_FAILURE(status) || !calendar) {
        return nullptr;
    }
    // The days are proleptic Gregorian; ICU's Gregorian calendar would turn Julian before 1582.
    if (auto* gregorian = dynamic_cast<icu::GregorianCalendar*>(calendar.get())) {
        gregorian->setGregorianChange(U_DATE_MIN, status);
    }
    return U_SUCCESS(status) ? std::move(calendar) : nullptr;
}

CalendarEntry& calendarFor(const std::string& type) {
    static std::mutex mutex;
    static std::unordered_map<std::string, std::unique_ptr<CalendarEntry>> entries;
    std::lock_guard lock(mutex);
    auto found = entries.find(type);
    if (found == entries.end()) {
        found = entries.emplace(type, std::make_unique<CalendarEntry>(makeCalendar(type))).first;
    }
    return *found->second;
}

} // namespace

std::optional<date::local_days> adding(date::local_days day, Field field, std::int64_t amount,
                                       const std::string& calendar) {
    if (amount < std::numeric_limits<int32_t>::min() || amount > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    CalendarEntry& entry = calendarFor(calendar);
    std::lock_guard lock(entry.mutex);
    if (!entry.calendar) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    entry.calendar->setTime(static_cast<double>(day.time_since_epoch().count()) * millisecondsPerDay, status);
    entry.calendar->add(field == Field::month ? UCAL_MONTH : UCAL_YEAR, static_cast<int32_t>(amount), status);
    const UDate moved = entry.calendar->getTime(status);
    if (U_FAILURE(status) || !std::isfinite(moved)) {
        return std::nullopt;
    }
    const double days = std::floor(moved / millisecondsPerDay);
    if (days < std::numeric_limits<int>::min() || days > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return date::local_days{date::days{static_cast<int>(days)}};
}

} // namespace velto::Calendar
