#pragma once
// Moving a day by months or years in a named calendar (Gregorian, Persian, Islamic...), on ICU's calendars.
// Days are civil days: no time zone is involved. Thread-safe.

#include <date/date.h>

#include <cstdint>
#include <optional>
#include <string>

namespace velto::Calendar {

enum class Field { month, year };

// The day moved by that many months or years in the calendar named by its ICU type ("gregorian", "persian");
// a day of the month the target month lacks becomes its last day (January 31 plus one month is the end of
// February). An unknown type is the Gregorian calendar, proleptic before 1582. Nothing when the calendar
// cannot make the move.
std::optional<date::local_days> adding(date::local_days day, Field field, std::int64_t amount,
                                       const std::string& calendar);

} // namespace velto::Calendar
