#pragma once
// The date answers: counting the days to or from a date ("days until christmas", "weeks since 2024-03-01")
// and moving a date by an amount ("today + 90d", "christmas - 2w"). Days are the user's civil days in the
// local time zone; months and years move in the user's calendar. Pure. Thread-safe.

#include "Search/AnswerContext.hpp"
#include "Search/ConversionResult.hpp"

#include <date/date.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace velto::DateArithmetic {

struct Amount {
    enum class Component { day, month, year };
    // At most maxAmount; weeks are already counted as days.
    std::int64_t value = 0;
    Component component = Component::day;
    // The singular word the amount is written with: "day", "month" or "year".
    std::string_view word;

    bool operator==(const Amount&) const = default;
};

// The largest amount a date is moved by.
inline constexpr std::int64_t maxAmount = 100000;

// Holiday names (lower case) to their Gregorian month and day.
const std::unordered_map<std::string_view, std::pair<unsigned, unsigned>>& holidays();

// The query is trimmed and lower-cased, a leading "how many " removed.
std::optional<ConversionResult> countdown(std::string_view query, const AnswerContext& context);
std::optional<ConversionResult> offset(std::string_view query, const AnswerContext& context);

// The day a text names: "today", "now", "tomorrow", "yesterday", a holiday of this year, or a written date
// that covers the whole text (all but one character of it at most).
std::optional<date::local_days> date(std::string_view text, const AnswerContext& context);
// "90d", "2 w", "3 months", "1y": nothing for another unit or more than maxAmount.
std::optional<Amount> amount(std::string_view text);
// The whole days from one day to another, negative when the second comes first.
std::int64_t dayCount(date::local_days from, date::local_days to);
// Whether the text holds four numeric characters in a row.
bool hasExplicitYear(std::string_view text);
// "1 day", "2 days", "1,000 days" (the locale's grouping).
std::string plural(std::int64_t count, std::string_view word, const AnswerContext& context);
// "3 days", "2 weeks", "3 weeks, 2 days".
std::string weeksAndDays(std::int64_t days, const AnswerContext& context);
// The base as typed when it is "today", "now", "tomorrow" or "yesterday", else its medium date.
std::string describe(std::string_view base, date::local_days day, const AnswerContext& context);
// The day that holds the context's moment in its local time zone.
date::local_days today(const AnswerContext& context);

} // namespace velto::DateArithmetic
