#include "Search/TimeZoneConversion.hpp"

#include "Base/Formatting.hpp"
#include "Search/ConversionsText.hpp"

#include "AnswerExpectations.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velto {
namespace {

using namespace date::literals;
using std::chrono::hours;
using std::chrono::minutes;
using TimeZoneConversion::Clock;
using TimeZoneConversion::Moment;
using TimeZoneConversion::Zone;

// en_US writes a narrow no-break space before the meridiem.
const std::string nnbsp = "\u202F";

AnswerContext context(const std::string& zone, Moment now, const std::string& locale = "en_US") {
    AnswerContext made;
    made.locale = locale;
    made.timeZone = zone;
    made.now = now;
    return made;
}

Moment at(date::year_month_day day, hours hour, minutes minute = minutes{0}) {
    return Moment{date::sys_days{day}} + hour + minute;
}

// Wednesday 15 January 2025, 12:00 UTC: standard time in Europe and North America.
const Moment winter = at(2025_y / 1 / 15, hours{12});
// Tuesday 15 July 2025, 12:00 UTC: summer time in both.
const Moment summer = at(2025_y / 7 / 15, hours{12});

std::optional<Answer> answer(const std::string& query, const AnswerContext& where) {
    return answerOf(TimeZoneConversion::convert(query, where), ConversionResult::Kind::time);
}

// --- Clocks ---------------------------------------------------------------------------------------------

TEST(TimeZoneConversionClock, ParsingTable) {
    struct Case {
        std::string words;
        std::optional<Clock> clock;
        std::size_t rest = 0; // words left after the clock
    };
    const Clock threePm{false, 15, 0};
    const std::vector<Case> cases = {
        {"3pm x", threePm, 1},
        {"3 pm x", threePm, 1},
        {"3p.m. x", threePm, 1},
        {"3 p.m. x", threePm, 1},
        {"15:00 x", threePm, 1},
        {"15.00 x", threePm, 1},
        {"3:00pm x", threePm, 1},
        {"3p x", threePm, 1},
        {"12am", Clock{false, 0, 0}, 0},
        {"12pm", Clock{false, 12, 0}, 0},
        {"12a.m.", Clock{false, 0, 0}, 0},
        {"9:30 in london", Clock{false, 9, 30}, 2},
        {"0:05", Clock{false, 0, 5}, 0},
        {"23:59", Clock{false, 23, 59}, 0},
        {"now in tokyo", Clock{true, 0, 0}, 2},
        {"noon tokyo", Clock{false, 12, 0}, 1},
        {"midday", Clock{false, 12, 0}, 0},
        {"midnight", Clock{false, 0, 0}, 0},
        {"7", Clock{false, 7, 0}, 0},
        {"0am", std::nullopt},
        {"13pm", std::nullopt},
        {"24:00", std::nullopt},
        {"7:5", std::nullopt},
        {"123", std::nullopt},
        {"1:2:3", std::nullopt},
        {"3:60", std::nullopt},
        {"3.", std::nullopt},
        {"pm", std::nullopt},
        {"tokyo", std::nullopt},
        {"map", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = TimeZoneConversion::leadingClock(ConversionsText::words(c.words));
        if (!c.clock) {
            EXPECT_FALSE(parsed) << c.words;
            continue;
        }
        ASSERT_TRUE(parsed) << c.words;
        EXPECT_EQ(parsed->first, *c.clock) << c.words;
        EXPECT_EQ(parsed->second.size(), c.rest) << c.words;
    }
}

TEST(TimeZoneConversionClock, ATimeInAGapMovesForwardAndARepeatedTimeIsTheEarlier) {
    const auto newYork = Zone::named("America/New_York");
    ASSERT_TRUE(newYork);
    // 9 March 2025: clocks go from 2:00 to 3:00; 2:30 does not exist and is read as 3:30 daylight time.
    const auto gap = Clock{false, 2, 30}.date(*newYork, at(2025_y / 3 / 9, hours{12}));
    EXPECT_EQ(gap, at(2025_y / 3 / 9, hours{7}, minutes{30}));
    // 2 November 2025: clocks go from 2:00 back to 1:00; 1:30 happens twice and is the first one (daylight).
    const auto repeat = Clock{false, 1, 30}.date(*newYork, at(2025_y / 11 / 2, hours{12}));
    EXPECT_EQ(repeat, at(2025_y / 11 / 2, hours{5}, minutes{30}));
    // Around them, times are read as usual.
    const Clock halfPastOne{false, 1, 30};
    const Clock halfPastThree{false, 3, 30};
    EXPECT_EQ(halfPastOne.date(*newYork, at(2025_y / 3 / 9, hours{12})),
              at(2025_y / 3 / 9, hours{6}, minutes{30}));
    EXPECT_EQ(halfPastThree.date(*newYork, at(2025_y / 11 / 2, hours{12})),
              at(2025_y / 11 / 2, hours{8}, minutes{30}));

    // The answers show the rule: the gap's 2:30 here is 3:30.
    EXPECT_EQ(
        answer("2:30am in utc", context("America/New_York", at(2025_y / 3 / 9, hours{12}))),
        (Answer{"7:30" + nnbsp + "AM in UTC", "3:30" + nnbsp + "AM here · UTC is 4 hours ahead of you"}));
    EXPECT_EQ(
        answer("1:30am in utc", context("America/New_York", at(2025_y / 11 / 2, hours{12}))),
        (Answer{"5:30" + nnbsp + "AM in UTC", "1:30" + nnbsp + "AM here · UTC is 4 hours ahead of you"}));
}

// --- Conversions of a clock time ------------------------------------------------------------------------

TEST(TimeZoneConversionConvert, TheThreeShapesOfAClockConversion) {
    const AnswerContext berlin = context("Europe/Berlin", winter);
    // A clock in a place, wanted here.
    EXPECT_EQ(
        answer("3pm tokyo", berlin),
        (Answer{"7:00" + nnbsp + "AM here", "3:00" + nnbsp + "PM in Tokyo · Tokyo is 8 hours ahead of you"}));
    // A clock here, wanted in a place.
    EXPECT_EQ(
        answer("9:30 in london", berlin),
        (Answer{"8:30" + nnbsp + "AM in London", "9:30" + nnbsp + "AM here · London is 1 hour behind you"}));
    EXPECT_EQ(answer("9:30 to london", berlin), answer("9:30 in london", berlin));
    // From one place to another.
    EXPECT_EQ(answer("noon london in new york", berlin),
              (Answer{"7:00" + nnbsp + "AM in New York",
                      "12:00" + nnbsp + "PM in London · New York is 5 hours behind London"}));
    // noon in Tokyo, converted here.
    EXPECT_EQ(answer("noon tokyo", berlin),
              (Answer{"4:00" + nnbsp + "AM here",
                      "12:00" + nnbsp + "PM in Tokyo · Tokyo is 8 hours ahead of you"}));
    // now: the present moment there, with the time here below.
    EXPECT_EQ(
        answer("now in tokyo", berlin),
        (Answer{"9:00" + nnbsp + "PM in Tokyo", "1:00" + nnbsp + "PM here · Tokyo is 8 hours ahead of you"}));
}

TEST(TimeZoneConversionConvert, OffsetsFollowDaylightSavingTimeOnEachSideOfAChange) {
    // Europe and North America change on different days: in mid-March New York is on summer time, London not.
    EXPECT_EQ(answer("noon london in new york", context("Europe/Berlin", at(2025_y / 3 / 15, hours{12}))),
              (Answer{"8:00" + nnbsp + "AM in New York",
                      "12:00" + nnbsp + "PM in London · New York is 4 hours behind London"}));
    EXPECT_EQ(answer("noon london in new york", context("Europe/Berlin", summer)),
              (Answer{"7:00" + nnbsp + "AM in New York",
                      "12:00" + nnbsp + "PM in London · New York is 5 hours behind London"}));
    // The local zone's own change: the day before and the day after New York's spring change.
    EXPECT_EQ(answer("noon london", context("America/New_York", at(2025_y / 3 / 8, hours{15}))),
              (Answer{"7:00" + nnbsp + "AM here",
                      "12:00" + nnbsp + "PM in London · London is 5 hours ahead of you"}));
    EXPECT_EQ(answer("noon london", context("America/New_York", at(2025_y / 3 / 10, hours{15}))),
              (Answer{"8:00" + nnbsp + "AM here",
                      "12:00" + nnbsp + "PM in London · London is 4 hours ahead of you"}));
}

TEST(TimeZoneConversionConvert, CrossingMidnightNamesTheDay) {
    const AnswerContext berlin = context("Europe/Berlin", winter);
    EXPECT_EQ(answer("11pm in tokyo", berlin)->title, "7:00" + nnbsp + "AM in Tokyo, tomorrow");
    EXPECT_EQ(answer("1am in new york", berlin)->title, "7:00" + nnbsp + "PM in New York, yesterday");
    EXPECT_EQ(answer("7am tokyo", berlin)->title, "11:00" + nnbsp + "PM here, yesterday");
}

TEST(TimeZoneConversionConvert, AClockWithoutAPlaceIsNoAnswer) {
    const AnswerContext berlin = context("Europe/Berlin", winter);
    for (const std::string& query :
         std::vector<std::string>{"3pm", "5 km", "3pm nowhere", "3pm in", "3pm tokyo in", "12:30", "noon"}) {
        EXPECT_EQ(answer(query, berlin), std::nullopt) << query;
    }
}

TEST(TimeZoneConversionConvert, FormatsInTheUsersLocale) {
    const AnswerContext berlin = context("Europe/Berlin", winter, "de_DE");
    EXPECT_EQ(answer("3pm tokyo", berlin),
              (Answer{"07:00 here", "15:00 in Tokyo · Tokyo is 8 hours ahead of you"}));
    EXPECT_EQ(answer("time in tokyo", berlin),
              (Answer{"21:00 in Tokyo", "Mittwoch · Tokyo is 8 hours ahead of you"}));
}

// --- The current time -----------------------------------------------------------------------------------

TEST(TimeZoneConversionCurrentTime, QuestionsTrailingTimeAndBareNames) {
    const AnswerContext berlin = context("Europe/Berlin", winter);
    const Answer tokyo{"9:00" + nnbsp + "PM in Tokyo", "Wednesday · Tokyo is 8 hours ahead of you"};
    for (const std::string& query :
         std::vector<std::string>{"time in tokyo", "what time is it in tokyo", "current time in tokyo",
                                  "time at tokyo", "tokyo time", "tokyo"}) {
        EXPECT_EQ(answer(query, berlin), tokyo) << query;
    }
    // The weekday there, and the day shift from here.
    EXPECT_EQ(answer("auckland", berlin), (Answer{"1:00" + nnbsp + "AM in Auckland, tomorrow",
                                                  "Thursday · Auckland is 12 hours ahead of you"}));
    EXPECT_EQ(answer("los angeles", context("Europe/Berlin", at(2025_y / 1 / 15, hours{3}))),
              (Answer{"7:00" + nnbsp + "PM in Los Angeles, yesterday",
                      "Tuesday · Los Angeles is 9 hours behind you"}));
}

TEST(TimeZoneConversionCurrentTime, ShortAmbiguousAndLocalNames) {
    const AnswerContext berlin = context("Europe/Berlin", winter);
    for (const std::string& query :
         std::vector<std::string>{"sf", "dc", "cat", "christmas", "jersey", "man", "here", "local", "my time",
                                  "me", "time in here", "local time", "nowhere", "time", "time in"}) {
        EXPECT_EQ(answer(query, berlin), std::nullopt) << query;
    }
    // A question or a trailing "time" takes any name.
    EXPECT_EQ(answer("time in sf", berlin)->title, "4:00" + nnbsp + "AM in SF");
    EXPECT_EQ(answer("sf time", berlin)->title, "4:00" + nnbsp + "AM in SF");
    EXPECT_EQ(answer("time in cat", berlin)->title, "2:00" + nnbsp + "PM in CAT");
    // Aliases are matched whatever their case and shown as written; a query without letters is no place.
    EXPECT_EQ(answer("nyc", berlin)->title, "7:00" + nnbsp + "AM in NYC");
    EXPECT_EQ(answer("münchen", berlin)->title, "1:00" + nnbsp + "PM in München");
    EXPECT_EQ(answer("12345", berlin), std::nullopt);
    // The local zone under its own name is a place, at the same time as you.
    EXPECT_EQ(answer("berlin", berlin),
              (Answer{"1:00" + nnbsp + "PM in Berlin", "Wednesday · same time as you"}));
}

// --- Places, offsets and abbreviations ------------------------------------------------------------------

TEST(TimeZoneConversionPlace, Offsets) {
    struct Case {
        std::string name;
        std::optional<std::string> label;
        long long offset = 0;
    };
    const std::vector<Case> cases = {
        {"utc", "UTC", 0},
        {"gmt", "GMT", 0},
        {"utc+14", "UTC+14", 14 * 3600},
        {"utc+5:30", "UTC+5:30", 5 * 3600 + 1800},
        {"utc+530", "UTC+5:30", 5 * 3600 + 1800},
        {"utc+0530", "UTC+5:30", 5 * 3600 + 1800},
        {"gmt-8", "GMT-8", -8 * 3600},
        {"gmt-08:00", "GMT-8", -8 * 3600},
        {"utc-9:45", "UTC-9:45", -(9 * 3600 + 45 * 60)},
        {"utc+15", std::nullopt},
        {"utc+5:7", std::nullopt}, // read as 57 hours
        {"utc+5:60", std::nullopt},
        {"utc+", std::nullopt},
        {"utc+12345", std::nullopt},
        {"utc 5", std::nullopt},
        {"utc+a", std::nullopt},
        {"est", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto zone = TimeZoneConversion::offsetZone(c.name);
        if (!c.label) {
            EXPECT_FALSE(zone) << c.name;
            continue;
        }
        ASSERT_TRUE(zone) << c.name;
        EXPECT_EQ(zone->second, *c.label) << c.name;
        EXPECT_EQ(zone->first.offset(winter).count(), c.offset) << c.name;
    }
    const AnswerContext london = context("Europe/London", winter);
    EXPECT_EQ(
        answer("time in utc+5:30", london),
        (Answer{"5:30" + nnbsp + "PM in UTC+5:30", "Wednesday · UTC+5:30 is 5 hours 30 min ahead of you"}));
    EXPECT_EQ(answer("time in utc +5", london), std::nullopt); // an offset written with spaces is none
}

TEST(TimeZoneConversionPlace, AbbreviationsComeBeforeCities) {
    const AnswerContext london = context("Europe/London", winter);
    EXPECT_EQ(answer("pst", london),
              (Answer{"4:00" + nnbsp + "AM in PST", "Wednesday · PST is 8 hours behind you"}));
    EXPECT_EQ(answer("time in cet", london)->title, "1:00" + nnbsp + "PM in CET");
    // The abbreviation names a zone, whose offset follows the season.
    EXPECT_EQ(answer("pst", context("Europe/London", summer))->subtitle,
              "Tuesday · PST is 8 hours behind you");
    for (const auto& [abbreviation, identifier] : TimeZoneConversion::abbreviations()) {
        EXPECT_TRUE(Zone::named(identifier)) << abbreviation << " " << identifier;
    }
}

TEST(TimeZoneConversionPlace, CitiesAndAliases) {
    const auto& places = TimeZoneConversion::places();
    ASSERT_TRUE(places.count("new york"));
    EXPECT_EQ(places.at("new york").identifier, "America/New_York");
    EXPECT_EQ(places.at("new york").displayName, "New York");
    EXPECT_EQ(places.at("buenos aires").identifier, "America/Argentina/Buenos_Aires"); // the first identifier
    EXPECT_EQ(places.at("nyc").displayName, "NYC");
    EXPECT_EQ(places.at("são paulo").identifier, "America/Sao_Paulo");
    EXPECT_EQ(places.count("utc"), 0u);     // outside the eight regions
    EXPECT_EQ(places.count("pacific"), 0u); // "US/Pacific" is not a city
    // A city of the database keeps its name over an alias with the same spelling.
    if (Zone::named("Asia/Saigon")) {
        EXPECT_EQ(places.at("saigon").identifier, "Asia/Saigon");
    }
    // Every alias leads to a zone the database knows.
    for (const auto& [name, entry] : places) {
        EXPECT_TRUE(Zone::named(entry.identifier)) << name << " " << entry.identifier;
    }
}

TEST(TimeZoneConversionRelation, HoursAndMinutesAndDirection) {
    const AnswerContext kolkata = context("Asia/Kolkata", winter);
    EXPECT_EQ(answer("time in london", kolkata)->subtitle, "Wednesday · London is 5 hours 30 min behind you");
    EXPECT_EQ(answer("time in kathmandu", kolkata)->subtitle, "Wednesday · Kathmandu is 15 min ahead of you");
    EXPECT_EQ(answer("time in kathmandu", context("Asia/Tashkent", winter))->subtitle,
              "Wednesday · Kathmandu is 45 min ahead of you");
    EXPECT_EQ(answer("time in lisbon", context("Europe/London", winter))->subtitle,
              "Wednesday · same time as you");
    EXPECT_EQ(answer("noon lisbon in london", context("Asia/Tokyo", winter))->subtitle,
              "12:00" + nnbsp + "PM in Lisbon · same time as Lisbon");
    EXPECT_EQ(answer("noon tokyo in seoul", context("Europe/Berlin", winter))->subtitle,
              "12:00" + nnbsp + "PM in Tokyo · same time as Tokyo");
    EXPECT_EQ(answer("noon tokyo in london", context("Europe/Berlin", winter))->subtitle,
              "12:00" + nnbsp + "PM in Tokyo · London is 9 hours behind Tokyo");
    EXPECT_EQ(answer("noon london in tokyo", context("Europe/Berlin", winter))->subtitle,
              "12:00" + nnbsp + "PM in London · Tokyo is 9 hours ahead of London");
}

TEST(TimeZoneConversionDayShift, NamesTomorrowAndYesterdayOnly) {
    const auto tokyo = *Zone::named("Asia/Tokyo");
    const auto honolulu = *Zone::named("Pacific/Honolulu");
    const auto kiritimati = *Zone::named("Pacific/Kiritimati");
    const Moment late = at(2025_y / 1 / 15, hours{20});
    EXPECT_EQ(TimeZoneConversion::dayShift(late, Zone::fixed(hours{0}), tokyo), ", tomorrow");
    EXPECT_EQ(TimeZoneConversion::dayShift(late, tokyo, Zone::fixed(hours{0})), ", yesterday");
    EXPECT_EQ(TimeZoneConversion::dayShift(winter, tokyo, tokyo), "");
    // The two extreme offsets can be two calendar days apart: that is neither tomorrow nor yesterday.
    EXPECT_EQ(TimeZoneConversion::dayShift(at(2025_y / 1 / 15, hours{11}, minutes{30}),
                                           Zone::fixed(hours{-12}), Zone::fixed(hours{14})),
              "");
    // Honolulu at 2:00 on the 15th is Kiritimati at 2:00 on the 16th.
    EXPECT_EQ(TimeZoneConversion::dayShift(winter, honolulu, kiritimati), ", tomorrow");
}

TEST(TimeZoneConversionZone, UnknownLocalZoneIsUtc) {
    const AnswerContext nowhere = context("Nowhere/Atlantis", winter);
    EXPECT_EQ(Zone::local(nowhere).identifier(), "UTC");
    EXPECT_EQ(answer("time in tokyo", nowhere)->subtitle, "Wednesday · Tokyo is 9 hours ahead of you");
    EXPECT_FALSE(Zone::named(""));
    EXPECT_FALSE(Zone::named("Not/A_Zone"));
}

} // namespace
} // namespace velto
