#pragma once
// Finds a written date in a lower-case text: ISO dates ("2024-03-01"), numeric dates in the locale's order of
// day and month ("3/1/2024" in en_US, "1.3.2024" in de_DE, the year optional), and month names or
// abbreviations of the locale or of English with the day, an optional ordinal and an optional year
// ("march 5th", "5 mar 2025", "5. märz"). A date without a year is in the year given. Thread-safe.

#include <date/date.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velto::DateArithmeticDetector {

struct Match {
    // Where the date stands in the text and how much of it it covers, in UTF-16 code units.
    std::size_t offset = 0;
    std::size_t length = 0;
    date::year_month_day date;
};

// The first date in the text, or nothing.
std::optional<Match> firstMatch(std::string_view text, const std::string& locale, int currentYear);

} // namespace velto::DateArithmeticDetector
