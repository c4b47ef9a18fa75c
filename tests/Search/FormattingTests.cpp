#include "Base/Formatting.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace velto {
namespace {

using namespace date::literals;
using Formatting::DateStyle;
using Formatting::UnitWidth;

const std::string nnbsp = "\u202F";

date::local_seconds wallClock(date::year_month_day day, int hour, int minute) {
    return date::local_seconds{date::local_days{day}} + std::chrono::hours{hour} +
           std::chrono::minutes{minute};
}

TEST(FormattingNumbers, DecimalStyleOfEachLocale) {
    EXPECT_EQ(Formatting::decimal(1234.5, "en_US", 10), "1,234.5");
    EXPECT_EQ(Formatting::decimal(1234.5, "de_DE", 10), "1.234,5");
    EXPECT_EQ(Formatting::decimal(1234.5, "fr_FR", 10), "1" + nnbsp + "234,5");
    EXPECT_EQ(Formatting::decimal(1.0 / 3.0, "en_US", 10), "0.3333333333");
    EXPECT_EQ(Formatting::decimal(2.5, "en_US", 0), "2"); // ties to even
    EXPECT_EQ(Formatting::decimal(3.5, "en_US", 0), "4");
    EXPECT_EQ(Formatting::decimal(-1234, "en_US", 0), "-1,234");
    EXPECT_EQ(Formatting::integer(1000, "en_US"), "1,000");
    EXPECT_EQ(Formatting::integer(1000, "de_DE"), "1.000");
    EXPECT_EQ(Formatting::integer(-7, "de_DE"), "-7");
    EXPECT_EQ(Formatting::significant(6.2137119223733395, "en_US", 6), "6.21371");
    EXPECT_EQ(Formatting::significant(1234567, "en_US", 6), "1,234,570");
    EXPECT_EQ(Formatting::significant(0.000123456789, "en_US", 6), "0.000123457");
    EXPECT_EQ(Formatting::significant(14, "en_US", 6), "14");
    EXPECT_EQ(Formatting::decimalSeparator("en_US"), ".");
    EXPECT_EQ(Formatting::decimalSeparator("de_DE"), ",");
}

TEST(FormattingMeasures, AbbreviatedAndFullNames) {
    EXPECT_EQ(Formatting::measure(6.21371, "mile", UnitWidth::abbreviated, 6, "en_US"), "6.21371 mi");
    EXPECT_EQ(Formatting::measure(6.21371, "mile", UnitWidth::fullName, 6, "en_US"), "6.21371 miles");
    EXPECT_EQ(Formatting::measure(1, "mile", UnitWidth::fullName, 6, "en_US"), "1 mile");
    EXPECT_EQ(Formatting::measure(2.5, "mile", UnitWidth::fullName, 6, "de_DE"), "2,5 Meilen");
    EXPECT_EQ(Formatting::measure(212, "fahrenheit", UnitWidth::abbreviated, 6, "en_US"), "212°F");
    // The unit given is kept: a locale that prefers kilometres still shows miles.
    EXPECT_EQ(Formatting::measure(10, "mile", UnitWidth::abbreviated, 6, "de_DE"), "10 mi");
    EXPECT_EQ(Formatting::measure(1, "no-such-unit", UnitWidth::abbreviated, 6, "en_US"), std::nullopt);
    EXPECT_EQ(Formatting::unitDisplayName("mile", "en_US"), "miles");
    EXPECT_EQ(Formatting::unitDisplayName("mile", "de_DE"), "Meilen");
    EXPECT_EQ(Formatting::unitDisplayName("kilometer", "en_US"), "kilometers");
    EXPECT_EQ(Formatting::unitDisplayName("no-such-unit", "en_US"), std::nullopt);
}

TEST(FormattingDates, StylesInEachLocale) {
    const auto afternoon = wallClock(2025_y / 1 / 15, 15, 0);
    EXPECT_EQ(Formatting::dateTime(afternoon, DateStyle::shortTime, "en_US", "gregorian"),
              "3:00" + nnbsp + "PM");
    EXPECT_EQ(
        Formatting::dateTime(wallClock(2025_y / 1 / 15, 0, 5), DateStyle::shortTime, "en_US", "gregorian"),
        "12:05" + nnbsp + "AM");
    EXPECT_EQ(Formatting::dateTime(afternoon, DateStyle::shortTime, "de_DE", "gregorian"), "15:00");
    EXPECT_EQ(Formatting::dateTime(afternoon, DateStyle::weekday, "en_US", "gregorian"), "Wednesday");
    EXPECT_EQ(Formatting::dateTime(afternoon, DateStyle::weekday, "de_DE", "gregorian"), "Mittwoch");
    EXPECT_EQ(Formatting::dateTime(afternoon, DateStyle::fullDate, "en_US", "gregorian"),
              "Wednesday, January 15, 2025");
    EXPECT_EQ(Formatting::dateTime(afternoon, DateStyle::fullDate, "de_DE", "gregorian"),
              "Mittwoch, 15. Januar 2025");
    EXPECT_EQ(Formatting::dateTime(afternoon, DateStyle::mediumDate, "en_US", "gregorian"), "Jan 15, 2025");
    EXPECT_EQ(Formatting::dateTime(afternoon, DateStyle::mediumDate, "de_DE", "gregorian"), "15.01.2025");
    // The wall-clock time is shown as given: no zone of the machine shifts it.
    EXPECT_EQ(
        Formatting::dateTime(wallClock(2025_y / 1 / 15, 23, 59), DateStyle::fullDate, "en_US", "gregorian"),
        "Wednesday, January 15, 2025");
}

TEST(FormattingDates, Calendars) {
    const auto day = date::local_days{2025_y / 1 / 15};
    EXPECT_EQ(Formatting::day(day, DateStyle::fullDate, "en_US", "persian"), "Wednesday, Dey 26, 1403 AP");
    EXPECT_EQ(Formatting::day(day, DateStyle::fullDate, "en_US", "gregorian"), "Wednesday, January 15, 2025");
    // Before 1582 the Gregorian calendar stays Gregorian: 1 March 1500 was a Thursday by it.
    EXPECT_EQ(date::weekday{date::local_days{1500_y / 3 / 1}}, date::Thursday);
    EXPECT_EQ(Formatting::day(date::local_days{1500_y / 3 / 1}, DateStyle::fullDate, "en_US", "gregorian"),
              "Thursday, March 1, 1500");
}

TEST(FormattingDates, SymbolsForReadingDates) {
    const auto german = Formatting::monthNames("de_DE");
    EXPECT_NE(std::find(german.begin(), german.end(), std::pair<int, std::string>{3, "März"}), german.end());
    const auto english = Formatting::monthNames("en_US");
    EXPECT_NE(std::find(english.begin(), english.end(), std::pair<int, std::string>{9, "Sep"}),
              english.end());
    EXPECT_TRUE(Formatting::monthBeforeDayInNumericDates("en_US"));
    EXPECT_FALSE(Formatting::monthBeforeDayInNumericDates("de_DE"));
    EXPECT_FALSE(Formatting::monthBeforeDayInNumericDates("en_GB"));
}

TEST(FormattingFallbacks, OddLocalesAndCalendarsStillGiveText) {
    const auto noon = wallClock(2025_y / 1 / 15, 12, 0);
    for (const std::string& locale : std::vector<std::string>{"", "@@", "xx_YY", "en_US@calendar=bogus"}) {
        EXPECT_FALSE(Formatting::decimal(1.5, locale, 3).empty()) << locale;
        EXPECT_FALSE(Formatting::integer(7, locale).empty()) << locale;
        EXPECT_FALSE(Formatting::decimalSeparator(locale).empty()) << locale;
        EXPECT_FALSE(Formatting::dateTime(noon, DateStyle::fullDate, locale, "no-such-calendar").empty())
            << locale;
        EXPECT_FALSE(Formatting::dateTime(noon, DateStyle::shortTime, locale, "").empty()) << locale;
    }
    // An unknown calendar type is the Gregorian calendar.
    EXPECT_EQ(Formatting::dateTime(noon, DateStyle::fullDate, "en_US", "no-such-calendar"),
              "Wednesday, January 15, 2025");
}

TEST(FormattingConcurrency, FormattersAreSharedSafelyAcrossThreads) {
    std::vector<std::thread> threads;
    std::vector<int> failures(8, 0);
    for (int index = 0; index < 8; ++index) {
        threads.emplace_back([index, &failures] {
            const std::string locale = index % 2 == 0 ? "en_US" : "de_DE";
            const std::string expectedTime = index % 2 == 0 ? "3:00" + nnbsp + "PM" : "15:00";
            const std::string expectedNumber = index % 2 == 0 ? "1,234.5" : "1.234,5";
            for (int round = 0; round < 200; ++round) {
                if (Formatting::dateTime(wallClock(2025_y / 1 / 15, 15, 0), DateStyle::shortTime, locale,
                                         "gregorian") != expectedTime ||
                    Formatting::decimal(1234.5, locale, 3) != expectedNumber) {
                    ++failures[static_cast<std::size_t>(index)];
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, std::vector<int>(8, 0));
}

} // namespace
} // namespace velto
