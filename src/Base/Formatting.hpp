#pragma once
// Locale-dependent formatting of numbers, measures, dates and times (ICU underneath). Every function takes
// the locale (and, for dates, the calendar) it formats for; nothing is fixed once per process. Formatters are
// built on first use for each locale and kept for the life of the process.
//
// Thread-safe: every function may be called from any thread.
//
// Dates and times are given as wall-clock times: the time on the clock of the place they are shown for, with
// that place's offset of that moment already applied. Formatting never consults a time zone's rules (ICU's
// own zone data is older than the system's zone database).

#include <date/date.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velto::Formatting {

// --- Numbers ---------------------------------------------------------------------------------------------
// The locale's decimal style with its grouping and separators; ties round to even.

// At most maxFractionDigits fraction digits, trailing zeros not shown.
std::string decimal(double value, const std::string& locale, int maxFractionDigits);
// At most maxSignificantDigits significant digits (at least one), trailing zeros not shown.
std::string significant(double value, const std::string& locale, int maxSignificantDigits);
std::string integer(std::int64_t value, const std::string& locale);
// The locale's decimal separator ("." in en_US, "," in de_DE); "." when the locale has none.
std::string decimalSeparator(const std::string& locale);

// --- Measures --------------------------------------------------------------------------------------------
// A unit is named by its ICU identifier ("kilometer", "gallon-imperial", "fahrenheit"); the value is shown in
// that unit, never converted to one the locale prefers.

enum class UnitWidth {
    abbreviated, // "6.21371 mi"
    fullName,    // "6.21371 miles"
};

// Nothing when the unit is unknown.
std::optional<std::string> measure(double value, std::string_view unit, UnitWidth width,
                                   int maxSignificantDigits, const std::string& locale);
// The unit's full name on its own, as the locale lists it ("miles", "Meilen"); nothing when ICU has none.
std::optional<std::string> unitDisplayName(std::string_view unit, const std::string& locale);

// --- Dates and times -------------------------------------------------------------------------------------

enum class DateStyle {
    shortTime,  // "3:00 PM" (en_US, with U+202F before the meridiem), "15:00" (de_DE)
    weekday,    // the full weekday name: "Wednesday", "Mittwoch"
    fullDate,   // "Wednesday, December 25, 2024"
    mediumDate, // "Dec 25, 2024"
    // The day, the abbreviated month name and the year in the locale's order: "Dec 25, 2024", "25. Dez. 2024"
    abbreviatedDate,
};

// In the given calendar ("gregorian", "persian"...); the Gregorian calendar is proleptic (no Julian dates).
std::string dateTime(date::local_seconds wallClock, DateStyle style, const std::string& locale,
                     const std::string& calendar);
inline std::string day(date::local_days value, DateStyle style, const std::string& locale,
                       const std::string& calendar) {
    return dateTime(date::local_seconds{value}, style, locale, calendar);
}

// The Gregorian month names of the locale, wide and abbreviated, in the forms used inside a date and on their
// own: (month 1 to 12, name as ICU writes it). Repeated names appear once.
std::vector<std::pair<int, std::string>> monthNames(const std::string& locale);
// Whether the locale's numeric dates put the month before the day (M/d/yy) rather than after it (dd.MM.yy).
bool monthBeforeDayInNumericDates(const std::string& locale);

} // namespace velto::Formatting
