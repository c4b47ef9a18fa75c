#include "Search/DateArithmetic.hpp"

#include "Base/Formatting.hpp"
#include "Base/Text.hpp"
#include "Search/ConversionsText.hpp"
#include "Search/DateArithmeticCalendar.hpp"
#include "Search/DateArithmeticDetector.hpp"
#include "Search/TimeZoneConversion.hpp"

#include <cstdlib>
#include <vector>

namespace velto::DateArithmetic {

namespace {

bool isNamedBase(std::string_view text) {
    return text == "today" || text == "now" || text == "tomorrow" || text == "yesterday";
}

std::string fullDate(date::local_days day, const AnswerContext& context) {
    return Formatting::day(day, Formatting::DateStyle::fullDate, context.locale, context.calendar);
}

int gregorianYear(date::local_days day) {
    return static_cast<int>(date::year_month_day{day}.year());
}

// Holidays and written dates name a Gregorian month and day, so a date without a year moves by Gregorian
// years whatever the user's calendar: a Persian or Islamic year would carry Christmas off the 25th of
// December. The 29th of February becomes the 28th in a year without it.
date::local_days movedByYears(date::local_days day, int years) {
    const date::year_month_day ymd{day};
    date::year_month_day moved = ymd + date::years{years};
    if (!moved.ok()) {
        moved = date::year_month_day{
            date::year_month_day_last{moved.year(), date::month_day_last{moved.month()}}};
    }
    return date::local_days{moved};
}

} // namespace

const std::unordered_map<std::string_view, std::pair<unsigned, unsigned>>& holidays() {
    static const std::unordered_map<std::string_view, std::pair<unsigned, unsigned>> table{
        {"christmas", {12, 25}},    {"christmas eve", {12, 24}},  {"xmas", {12, 25}},
        {"new year", {1, 1}},       {"new years", {1, 1}},        {"new year's", {1, 1}},
        {"new year's day", {1, 1}}, {"new years eve", {12, 31}},  {"new year's eve", {12, 31}},
        {"halloween", {10, 31}},    {"valentine's day", {2, 14}}, {"valentines day", {2, 14}},
    };
    return table;
}

date::local_days today(const AnswerContext& context) {
    const auto zone = TimeZoneConversion::Zone::local(context);
    return date::floor<date::days>(zone.wallClock(std::chrono::floor<std::chrono::seconds>(context.now)));
}

std::optional<date::local_days> date(std::string_view text, const AnswerContext& context) {
    const date::local_days start = today(context);
    if (text == "today" || text == "now") {
        return start;
    }
    if (text == "tomorrow") {
        return start + date::days{1};
    }
    if (text == "yesterday") {
        return start - date::days{1};
    }
    if (const auto holiday = holidays().find(text); holiday != holidays().end()) {
        // In the Gregorian calendar, whatever calendar the user's dates are shown in.
        const date::year_month_day day{date::year{gregorianYear(start)}, date::month{holiday->second.first},
                                       date::day{holiday->second.second}};
        return date::local_days{day};
    }
    const auto match = DateArithmeticDetector::firstMatch(text, context.locale, gregorianYear(start));
    if (!match) {
        return std::nullopt;
    }
    // The date must be all of the text, give or take one character ("march 5?").
    const std::size_t length = Text::toUtf16(text).size();
    if (match->length + 1 < length) {
        return std::nullopt;
    }
    return date::local_days{match->date};
}

std::optional<Amount> amount(std::string_view text) {
    const std::string trimmed = Text::trimSpaces(text);
    std::size_t end = 0;
    std::int64_t value = 0;
    while (end < trimmed.size() && ConversionsText::isAsciiDigit(trimmed[end])) {
        // Checked digit by digit, so a run of any length is refused without overflow.
        value = value * 10 + (trimmed[end] - '0');
        if (value > maxAmount) {
            return std::nullopt;
        }
        ++end;
    }
    if (end == 0) {
        return std::nullopt;
    }
    const std::string unit = Text::trimSpaces(std::string_view(trimmed).substr(end));
    if (unit == "d" || unit == "day" || unit == "days") {
        return Amount{value, Amount::Component::day, "day"};
    }
    if (unit == "w" || unit == "wk" || unit == "wks" || unit == "week" || unit == "weeks") {
        return Amount{value * 7, Amount::Component::day, "day"};
    }
    if (unit == "m" || unit == "mo" || unit == "mos" || unit == "month" || unit == "months") {
        return Amount{value, Amount::Component::month, "month"};
    }
    if (unit == "y" || unit == "yr" || unit == "yrs" || unit == "year" || unit == "years") {
        return Amount{value, Amount::Component::year, "year"};
    }
    return std::nullopt;
}

std::int64_t dayCount(date::local_days from, date::local_days to) {
    return (to - from).count();
}

bool hasExplicitYear(std::string_view text) {
    int run = 0;
    for (const Text::CharacterRange& range : Text::characterRanges(text)) {
        run = Text::isNumber(text.substr(range.offset, range.length)) ? run + 1 : 0;
        if (run >= 4) {
            return true;
        }
    }
    return false;
}

std::string plural(std::int64_t count, std::string_view word, const AnswerContext& context) {
    if (count == 1) {
        return "1 " + std::string(word);
    }
    return Formatting::integer(count, context.locale) + " " + std::string(word) + "s";
}

std::string weeksAndDays(std::int64_t days, const AnswerContext& context) {
    if (days < 7) {
        return plural(days, "day", context);
    }
    if (days % 7 == 0) {
        return plural(days / 7, "week", context);
    }
    return plural(days / 7, "week", context) + ", " + plural(days % 7, "day", context);
}

std::string describe(std::string_view base, date::local_days day, const AnswerContext& context) {
    if (isNamedBase(base)) {
        return std::string(base);
    }
    return Formatting::day(day, Formatting::DateStyle::mediumDate, context.locale, context.calendar);
}

std::optional<ConversionResult> countdown(std::string_view query, const AnswerContext& context) {
    const std::vector<std::string> words = ConversionsText::words(ConversionsText::validUtf8(query));
    if (words.size() < 3) {
        return std::nullopt;
    }
    bool weekForm = false;
    if (words[0] == "weeks" || words[0] == "week") {
        weekForm = true;
    } else if (words[0] != "days" && words[0] != "day") {
        return std::nullopt;
    }
    bool towards = false;
    const std::string& direction = words[1];
    if (direction == "until" || direction == "till" || direction == "til" || direction == "to" ||
        direction == "before") {
        towards = true;
    } else if (direction != "since" && direction != "from" && direction != "after") {
        return std::nullopt;
    }
    const std::string dateText = ConversionsText::joined(words, 2, words.size());
    auto target = date(dateText, context);
    if (!target) {
        return std::nullopt;
    }
    const date::local_days start = today(context);
    std::int64_t count = dayCount(start, *target);
    // Without a year the nearest such day in the direction asked is meant: last Christmas when counting
    // since, next Christmas when counting until.
    if (!hasExplicitYear(dateText)) {
        if (towards && count < 0) {
            target = movedByYears(*target, 1);
        } else if (!towards && count > 0) {
            target = movedByYears(*target, -1);
        }
        count = dayCount(start, *target);
    }
    const std::int64_t magnitude = std::llabs(count);
    std::string suffix;
    if (towards && count < 0) {
        suffix = " ago";
    } else if (!towards && count > 0) {
        suffix = " from now";
    }
    const std::string full = fullDate(*target, context);
    ConversionResult result;
    result.kind = ConversionResult::Kind::date;
    if (weekForm) {
        result.title = weeksAndDays(magnitude, context) + suffix;
        result.subtitle =
            plural(magnitude, "day", context) + " " + (towards ? "until" : "since") + " " + full;
    } else {
        result.title = plural(magnitude, "day", context) + suffix;
        result.subtitle = std::string(towards ? "Until" : "Since") + " " + full;
        if (magnitude >= 7) {
            result.subtitle += " · " + weeksAndDays(magnitude, context);
        }
    }
    return result;
}

std::optional<ConversionResult> offset(std::string_view query, const AnswerContext& context) {
    const std::string text = ConversionsText::validUtf8(query);
    // From the last sign leftwards. A sign left of another one has that sign in its amount text, which is
    // then no amount; so only the last sign can split the query, and the others need not be tried.
    const std::size_t sign = text.find_last_of("+-");
    if (sign == std::string::npos) {
        return std::nullopt;
    }
    const auto moved = amount(std::string_view(text).substr(sign + 1));
    if (!moved) {
        return std::nullopt;
    }
    const std::string base = Text::trimSpaces(std::string_view(text).substr(0, sign));
    if (base.empty()) {
        return std::nullopt;
    }
    const auto baseDay = date(base, context);
    if (!baseDay) {
        return std::nullopt;
    }
    const bool backwards = text[sign] == '-';
    const std::int64_t signedAmount = backwards ? -moved->value : moved->value;
    std::optional<date::local_days> result;
    switch (moved->component) {
    case Amount::Component::day:
        result = *baseDay + date::days{static_cast<int>(signedAmount)};
        break;
    case Amount::Component::month:
        result = DateArithmeticCalendar::adding(*baseDay, DateArithmeticCalendar::Field::month, signedAmount,
                                                context.calendar);
        break;
    case Amount::Component::year:
        result = DateArithmeticCalendar::adding(*baseDay, DateArithmeticCalendar::Field::year, signedAmount,
                                                context.calendar);
        break;
    }
    if (!result) {
        return std::nullopt;
    }
    ConversionResult answer;
    answer.kind = ConversionResult::Kind::date;
    answer.title = fullDate(*result, context);
    answer.subtitle = plural(moved->value, moved->word, context) + " " +
                      (signedAmount < 0 ? "before" : "after") + " " + describe(base, *baseDay, context);
    return answer;
}

} // namespace velto::DateArithmetic
