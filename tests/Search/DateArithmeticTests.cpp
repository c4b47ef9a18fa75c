#include "Search/DateArithmetic.hpp"

#include "Base/Formatting.hpp"
#include "Search/DateArithmeticCalendar.hpp"
#include "Search/DateArithmeticDetector.hpp"

#include "AnswerExpectations.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velto {
namespace {

using namespace date::literals;
using std::chrono::hours;

AnswerContext on(date::year_month_day day, const std::string& locale = "en_US",
                 const std::string& calendar = "gregorian", const std::string& zone = "Europe/Berlin",
                 hours hour = hours{12}) {
    AnswerContext made;
    made.locale = locale;
    made.calendar = calendar;
    made.timeZone = zone;
    made.now = date::sys_days{day} + hour;
    return made;
}

std::optional<Answer> countdown(const std::string& query, const AnswerContext& context) {
    return answerOf(DateArithmetic::countdown(query, context), ConversionResult::Kind::date);
}

std::optional<Answer> offset(const std::string& query, const AnswerContext& context) {
    return answerOf(DateArithmetic::offset(query, context), ConversionResult::Kind::date);
}

std::string full(date::year_month_day day, const AnswerContext& context) {
    return Formatting::day(date::local_days{day}, Formatting::DateStyle::fullDate, context.locale,
                           context.calendar);
}

// --- Countdowns -----------------------------------------------------------------------------------------

TEST(DateArithmeticCountdown, DaysUntilAndSinceAHoliday) {
    EXPECT_EQ(countdown("days until christmas", on(2025_y / 12 / 20)),
              (Answer{"5 days", "Until Thursday, December 25, 2025"}));
    // After this year's, the next one.
    EXPECT_EQ(countdown("days until christmas", on(2025_y / 12 / 26)),
              (Answer{"364 days", "Until Friday, December 25, 2026 · 52 weeks"}));
    // Before this year's, the last one.
    EXPECT_EQ(countdown("days since christmas", on(2025_y / 7 / 15)),
              (Answer{"202 days", "Since Wednesday, December 25, 2024 · 28 weeks, 6 days"}));
    EXPECT_EQ(countdown("days until christmas", on(2025_y / 12 / 25)),
              (Answer{"0 days", "Until Thursday, December 25, 2025"}));
    EXPECT_EQ(countdown("days till halloween", on(2025_y / 10 / 30)),
              (Answer{"1 day", "Until Friday, October 31, 2025"}));
    EXPECT_EQ(countdown("days until new year's eve", on(2025_y / 12 / 2))->title, "29 days");
    EXPECT_EQ(countdown("day until xmas", on(2025_y / 12 / 2))->title, "23 days");
}

TEST(DateArithmeticCountdown, ExplicitYearsStay) {
    EXPECT_EQ(countdown("days until 2024-03-01", on(2025_y / 7 / 15)),
              (Answer{"501 days ago", "Until Friday, March 1, 2024 · 71 weeks, 4 days"}));
    EXPECT_EQ(countdown("days since 2026-01-01", on(2025_y / 7 / 15)),
              (Answer{"170 days from now", "Since Thursday, January 1, 2026 · 24 weeks, 2 days"}));
    EXPECT_EQ(countdown("days since 2025-01-01", on(2025_y / 7 / 15))->title, "195 days");
}

TEST(DateArithmeticCountdown, WordsAndForms) {
    const AnswerContext december = on(2025_y / 12 / 2);
    EXPECT_EQ(countdown("days until today", on(2025_y / 7 / 15)),
              (Answer{"0 days", "Until Tuesday, July 15, 2025"}));
    EXPECT_EQ(countdown("days until christmas", december),
              (Answer{"23 days", "Until Thursday, December 25, 2025 · 3 weeks, 2 days"}));
    EXPECT_EQ(countdown("weeks until christmas", on(2025_y / 12 / 11)),
              (Answer{"2 weeks", "14 days until Thursday, December 25, 2025"}));
    EXPECT_EQ(countdown("week until christmas", on(2025_y / 12 / 17)),
              (Answer{"1 week, 1 day", "8 days until Thursday, December 25, 2025"}));
    EXPECT_EQ(countdown("weeks until christmas", on(2025_y / 12 / 22)),
              (Answer{"3 days", "3 days until Thursday, December 25, 2025"}));
    EXPECT_EQ(countdown("weeks since 2024-03-01", on(2025_y / 7 / 15)),
              (Answer{"71 weeks, 4 days", "501 days since Friday, March 1, 2024"}));
    for (const std::string& direction : std::vector<std::string>{"until", "till", "til", "to", "before"}) {
        EXPECT_EQ(countdown("days " + direction + " christmas", december)->title, "23 days") << direction;
    }
    for (const std::string& direction : std::vector<std::string>{"since", "from", "after"}) {
        EXPECT_EQ(countdown("days " + direction + " christmas", december)->title, "342 days") << direction;
    }
    for (const std::string& query : std::vector<std::string>{
             "days christmas", "hours until christmas", "days around christmas", "days until",
             "days until nowhere", "days until christmas party", "christmas"}) {
        EXPECT_EQ(countdown(query, december), std::nullopt) << query;
    }
}

TEST(DateArithmeticCountdown, LargeCountsCarryTheLocalesGrouping) {
    EXPECT_EQ(countdown("days since 2023-01-01", on(2025_y / 9 / 27))->title, "1,000 days");
    EXPECT_EQ(countdown("days since 2023-01-01", on(2025_y / 9 / 27, "de_DE"))->title, "1.000 days");
}

TEST(DateArithmeticCountdown, FullDateInTheUsersLocale) {
    const AnswerContext german = on(2025_y / 12 / 20, "de_DE");
    EXPECT_EQ(countdown("days until christmas", german),
              (Answer{"5 days", "Until " + full(2025_y / 12 / 25, german)}));
    EXPECT_EQ(full(2025_y / 12 / 25, german), "Donnerstag, 25. Dezember 2025");
}

TEST(DateArithmeticCountdown, HolidaysAreGregorianInEveryCalendar) {
    // With a Persian or Islamic calendar, Christmas is still the 25th of December.
    for (const std::string& calendar :
         std::vector<std::string>{"persian", "islamic", "islamic-umalqura", "hebrew", "buddhist"}) {
        const AnswerContext context = on(2025_y / 12 / 20, "en_US", calendar);
        EXPECT_EQ(countdown("days until christmas", context),
                  (Answer{"5 days", "Until " + full(2025_y / 12 / 25, context)}))
            << calendar;
        // Next year's, also by Gregorian years.
        EXPECT_EQ(countdown("days until christmas", on(2025_y / 12 / 26, "en_US", calendar))->title,
                  "364 days")
            << calendar;
        EXPECT_EQ(countdown("days since valentine's day", on(2025_y / 2 / 10, "en_US", calendar))->title,
                  "362 days")
            << calendar;
    }
    EXPECT_EQ(full(2025_y / 12 / 25, on(2025_y / 12 / 20, "en_US", "persian")), "Thursday, Dey 4, 1404 AP");
}

TEST(DateArithmeticCountdown, TodayIsTheLocalDay) {
    // 23:00 UTC on the 24th is already the 25th in Berlin and still the 24th in New York.
    EXPECT_EQ(countdown("days until christmas",
                        on(2025_y / 12 / 24, "en_US", "gregorian", "Europe/Berlin", hours{23}))
                  ->title,
              "0 days");
    EXPECT_EQ(countdown("days until christmas",
                        on(2025_y / 12 / 24, "en_US", "gregorian", "America/New_York", hours{23}))
                  ->title,
              "1 day");
    // Across a change to summer time the count is still in whole days.
    EXPECT_EQ(countdown("days until 2025-04-01", on(2025_y / 3 / 20))->title, "12 days");
}

// --- Offsets --------------------------------------------------------------------------------------------

TEST(DateArithmeticOffset, MovesADateByAnAmount) {
    const AnswerContext july = on(2025_y / 7 / 15);
    for (const std::string& query :
         std::vector<std::string>{"today + 90d", "today+90 d", "today + 90 days", "now + 90 day"}) {
        const auto found = offset(query, july);
        ASSERT_TRUE(found) << query;
        EXPECT_EQ(found->title, "Monday, October 13, 2025") << query;
        EXPECT_EQ(found->subtitle, query.substr(0, 3) == "now" ? "90 days after now" : "90 days after today");
    }
    EXPECT_EQ(offset("christmas - 2w", july),
              (Answer{"Thursday, December 11, 2025", "14 days before Dec 25, 2025"}));
    EXPECT_EQ(offset("new year's eve + 1y", july),
              (Answer{"Thursday, December 31, 2026", "1 year after Dec 31, 2025"}));
    EXPECT_EQ(offset("tomorrow - 1d", july), (Answer{"Tuesday, July 15, 2025", "1 day before tomorrow"}));
    EXPECT_EQ(offset("yesterday + 3 months", july),
              (Answer{"Tuesday, October 14, 2025", "3 months after yesterday"}));
    EXPECT_EQ(offset("2025-01-31 + 1m", july),
              (Answer{"Friday, February 28, 2025", "1 month after Jan 31, 2025"}));
    EXPECT_EQ(offset("2024-02-29 + 1 yr", july),
              (Answer{"Friday, February 28, 2025", "1 year after Feb 29, 2024"}));
    EXPECT_EQ(offset("today + 0d", july), (Answer{"Tuesday, July 15, 2025", "0 days after today"}));
    EXPECT_EQ(offset("today - 0d", july), (Answer{"Tuesday, July 15, 2025", "0 days after today"}));
    EXPECT_EQ(offset("today + 1000d", july)->subtitle, "1,000 days after today");
}

TEST(DateArithmeticOffset, SplitsAtTheLastSign) {
    const AnswerContext july = on(2025_y / 7 / 15);
    EXPECT_EQ(offset("2025-03-01 + 3d", july),
              (Answer{"Tuesday, March 4, 2025", "3 days after Mar 1, 2025"}));
    EXPECT_EQ(offset("2025-03-01 - 3d", july),
              (Answer{"Wednesday, February 26, 2025", "3 days before Mar 1, 2025"}));
    for (const std::string& query :
         std::vector<std::string>{"2025-03-01", "foo + 3d", "today + 3x", "+ 3d", "today +", "today + d",
                                  "today + 3d + 1d", "today - -3d", "3d + today", "today plus 3d"}) {
        EXPECT_EQ(offset(query, july), std::nullopt) << query;
    }
}

TEST(DateArithmeticOffset, AmountLimits) {
    const AnswerContext july = on(2025_y / 7 / 15);
    EXPECT_TRUE(offset("today + 100000d", july));
    EXPECT_FALSE(offset("today + 100001d", july));
    EXPECT_FALSE(offset("today + 99999999999999999999d", july));
    EXPECT_FALSE(offset("today + " + std::string(5000, '9') + "d", july));
    EXPECT_TRUE(offset("today - 100000y", july));
    EXPECT_TRUE(offset("today + 100000y", july));
    EXPECT_TRUE(offset("today + 100000w", july));
    EXPECT_EQ(offset("today + 100000m", july)->title, full(10358_y / 11 / 15, july));
}

TEST(DateArithmeticOffset, MonthsAndYearsMoveInTheUsersCalendar) {
    // 1 October 2025 is 9 Mehr 1404; Mehr has 30 days, so a month later is 9 Aban, the 31st of October.
    const AnswerContext persian = on(2025_y / 10 / 1, "en_US", "persian");
    EXPECT_EQ(offset("today + 1m", persian)->title, full(2025_y / 10 / 31, persian));
    EXPECT_EQ(offset("today + 1m", on(2025_y / 10 / 1))->title, "Saturday, November 1, 2025");
    // Days are days in every calendar.
    EXPECT_EQ(offset("today + 30d", persian)->title, full(2025_y / 10 / 31, persian));
}

// --- The parts ------------------------------------------------------------------------------------------

TEST(DateArithmeticAmount, UnitsAndLimits) {
    using Component = DateArithmetic::Amount::Component;
    struct Case {
        std::string text;
        std::optional<DateArithmetic::Amount> amount;
    };
    const std::vector<Case> cases = {
        {"90d", DateArithmetic::Amount{90, Component::day, "day"}},
        {" 90 days ", DateArithmetic::Amount{90, Component::day, "day"}},
        {"1 day", DateArithmetic::Amount{1, Component::day, "day"}},
        {"2w", DateArithmetic::Amount{14, Component::day, "day"}},
        {"2 wks", DateArithmetic::Amount{14, Component::day, "day"}},
        {"3 weeks", DateArithmetic::Amount{21, Component::day, "day"}},
        {"3m", DateArithmetic::Amount{3, Component::month, "month"}},
        {"3 mos", DateArithmetic::Amount{3, Component::month, "month"}},
        {"1y", DateArithmetic::Amount{1, Component::year, "year"}},
        {"2 yrs", DateArithmetic::Amount{2, Component::year, "year"}},
        {"0d", DateArithmetic::Amount{0, Component::day, "day"}},
        {"100000d", DateArithmetic::Amount{100000, Component::day, "day"}},
        {"100001d", std::nullopt},
        {"99999999999999999999d", std::nullopt},
        {"d", std::nullopt},
        {"3", std::nullopt},
        {"3 hours", std::nullopt},
        {"-3d", std::nullopt},
        {"3.5d", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateArithmetic::amount(c.text), c.amount) << c.text;
    }
}

TEST(DateArithmeticPlural, CountsAndWeeks) {
    const AnswerContext english = on(2025_y / 1 / 1);
    EXPECT_EQ(DateArithmetic::plural(1, "day", english), "1 day");
    EXPECT_EQ(DateArithmetic::plural(0, "day", english), "0 days");
    EXPECT_EQ(DateArithmetic::plural(2, "week", english), "2 weeks");
    EXPECT_EQ(DateArithmetic::plural(1000, "day", english), "1,000 days");
    EXPECT_EQ(DateArithmetic::plural(1000, "day", on(2025_y / 1 / 1, "de_DE")), "1.000 days");
    EXPECT_EQ(DateArithmetic::weeksAndDays(6, english), "6 days");
    EXPECT_EQ(DateArithmetic::weeksAndDays(7, english), "1 week");
    EXPECT_EQ(DateArithmetic::weeksAndDays(14, english), "2 weeks");
    EXPECT_EQ(DateArithmetic::weeksAndDays(8, english), "1 week, 1 day");
    EXPECT_EQ(DateArithmetic::weeksAndDays(23, english), "3 weeks, 2 days");
}

TEST(DateArithmeticDate, NamedDaysHolidaysAndWrittenDates) {
    const AnswerContext july = on(2025_y / 7 / 15);
    using Day = std::optional<date::local_days>;
    EXPECT_EQ(DateArithmetic::date("today", july), Day{date::local_days{2025_y / 7 / 15}});
    EXPECT_EQ(DateArithmetic::date("now", july), Day{date::local_days{2025_y / 7 / 15}});
    EXPECT_EQ(DateArithmetic::date("tomorrow", july), Day{date::local_days{2025_y / 7 / 16}});
    EXPECT_EQ(DateArithmetic::date("yesterday", july), Day{date::local_days{2025_y / 7 / 14}});
    EXPECT_EQ(DateArithmetic::date("christmas", july),
              Day{date::local_days{2025_y / 12 / 25}}); // not moved here
    EXPECT_EQ(DateArithmetic::date("valentines day", july), Day{date::local_days{2025_y / 2 / 14}});
    EXPECT_EQ(DateArithmetic::date("march 5", july), Day{date::local_days{2025_y / 3 / 5}});
    EXPECT_EQ(DateArithmetic::date("march 5?", july), Day{date::local_days{2025_y / 3 / 5}}); // one unit over
    EXPECT_EQ(DateArithmetic::date("march 5 party", july), std::nullopt);
    EXPECT_EQ(DateArithmetic::date("on march 5", july), std::nullopt);
    EXPECT_EQ(DateArithmetic::date("", july), std::nullopt);
}

TEST(DateArithmeticDetector, WrittenForms) {
    struct Case {
        std::string text;
        std::string locale;
        std::optional<date::year_month_day> date;
        std::size_t length = 0;
    };
    const std::vector<Case> cases = {
        {"2024-03-01", "en_US", 2024_y / 3 / 1, 10},
        {"3/1/2024", "en_US", 2024_y / 3 / 1, 8},
        {"3/1/24", "en_US", 2024_y / 3 / 1, 6},
        {"3/1", "en_US", 2025_y / 3 / 1, 3},
        {"1.3.2024", "de_DE", 2024_y / 3 / 1, 8},
        {"1.3.", "de_DE", 2025_y / 3 / 1, 3},
        {"1/3", "en_GB", 2025_y / 3 / 1, 3},
        {"march 5", "en_US", 2025_y / 3 / 5, 7},
        {"mar 5th", "en_US", 2025_y / 3 / 5, 7},
        {"mar. 5", "en_US", 2025_y / 3 / 5, 6},
        {"march 5, 2026", "en_US", 2026_y / 3 / 5, 13},
        {"march 5 2026", "en_US", 2026_y / 3 / 5, 12},
        {"5 march", "en_US", 2025_y / 3 / 5, 7},
        {"5th of march 2026", "en_US", 2026_y / 3 / 5, 17},
        {"sept 1", "en_US", 2025_y / 9 / 1, 6},
        {"5. märz", "de_DE", 2025_y / 3 / 5, 7},
        {"5. märz 2026", "de_DE", 2026_y / 3 / 5, 12},
        {"5 mars", "fr_FR", 2025_y / 3 / 5, 6},
        {"december 25", "de_DE", 2025_y / 12 / 25, 11}, // English names in every locale
        {"until march 5 now", "en_US", 2025_y / 3 / 5, 7},
        {"feb 29", "en_US", std::nullopt},
        {"feb 29 2024", "en_US", 2024_y / 2 / 29, 11},
        {"feb 30 2024", "en_US", std::nullopt},
        {"13/1", "en_US", std::nullopt},
        {"1.5", "en_US", std::nullopt}, // a decimal number, not a date, where the month comes first
        {"5march", "en_US", std::nullopt},
        {"marches 5", "en_US", std::nullopt},
        {"march", "en_US", std::nullopt},
        {"12345-1-1", "en_US", std::nullopt},
        {"", "en_US", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto match = DateArithmeticDetector::firstMatch(c.text, c.locale, 2025);
        if (!c.date) {
            EXPECT_FALSE(match) << c.text;
            continue;
        }
        ASSERT_TRUE(match) << c.text;
        EXPECT_EQ(match->date, *c.date) << c.text;
        EXPECT_EQ(match->length, c.length) << c.text;
    }
    const auto later = DateArithmeticDetector::firstMatch("until march 5", "en_US", 2025);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->offset, 6u);
    // Lengths are in UTF-16 units.
    const auto german = DateArithmeticDetector::firstMatch("5. märz", "de_DE", 2025);
    ASSERT_TRUE(german);
    EXPECT_EQ(german->length, 7u);
}

TEST(DateArithmeticHasExplicitYear, FourNumericCharactersInARow) {
    EXPECT_TRUE(DateArithmetic::hasExplicitYear("2024-03-01"));
    EXPECT_TRUE(DateArithmetic::hasExplicitYear("march 5 2026"));
    EXPECT_FALSE(DateArithmetic::hasExplicitYear("march 5"));
    EXPECT_FALSE(DateArithmetic::hasExplicitYear("3/1/24"));
    EXPECT_FALSE(DateArithmetic::hasExplicitYear("123"));
}

TEST(DateArithmeticCalendar, MovesKeepTheDayWhereTheyCan) {
    using DateArithmeticCalendar::Field;
    using Day = std::optional<date::local_days>;
    EXPECT_EQ(DateArithmeticCalendar::adding(date::local_days{2025_y / 1 / 31}, Field::month, 1, "gregorian"),
              Day{date::local_days{2025_y / 2 / 28}});
    EXPECT_EQ(DateArithmeticCalendar::adding(date::local_days{2024_y / 2 / 29}, Field::year, 4, "gregorian"),
              Day{date::local_days{2028_y / 2 / 29}});
    EXPECT_EQ(
        DateArithmeticCalendar::adding(date::local_days{2025_y / 3 / 31}, Field::month, -1, "gregorian"),
        Day{date::local_days{2025_y / 2 / 28}});
    // Proleptic Gregorian before 1582.
    EXPECT_EQ(
        DateArithmeticCalendar::adding(date::local_days{2025_y / 3 / 1}, Field::year, -600, "gregorian"),
        Day{date::local_days{1425_y / 3 / 1}});
    // An unknown calendar type is the Gregorian one.
    EXPECT_EQ(DateArithmeticCalendar::adding(date::local_days{2025_y / 1 / 31}, Field::month, 1, "no-such"),
              Day{date::local_days{2025_y / 2 / 28}});
}

} // namespace
} // namespace velto
