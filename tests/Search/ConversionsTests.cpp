#include "Search/Conversions.hpp"

#include "Search/DateArithmetic.hpp"
#include "Search/TimeZoneConversion.hpp"
#include "Search/UnitConversion.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velto {
namespace {

using namespace date::literals;
using Kind = ConversionResult::Kind;

AnswerContext context(const std::string& locale = "en_US") {
    AnswerContext made;
    made.locale = locale;
    made.timeZone = "Europe/Berlin";
    made.now = date::sys_days{2025_y / 12 / 20} + std::chrono::hours{12};
    return made;
}

std::vector<Kind> kinds(const std::vector<ConversionResult>& results) {
    std::vector<Kind> made;
    for (const ConversionResult& result : results) {
        made.push_back(result.kind);
    }
    return made;
}

TEST(ConversionsResultKind, RawValues) {
    EXPECT_EQ(ConversionResult::rawValue(Kind::unit), "unit");
    EXPECT_EQ(ConversionResult::rawValue(Kind::time), "time");
    EXPECT_EQ(ConversionResult::rawValue(Kind::date), "date");
    for (Kind kind : {Kind::unit, Kind::time, Kind::date}) {
        EXPECT_EQ(ConversionResult::kindFromRawValue(ConversionResult::rawValue(kind)), kind);
    }
    EXPECT_EQ(ConversionResult::kindFromRawValue("Unit"), std::nullopt);
    EXPECT_EQ(ConversionResult::kindFromRawValue(""), std::nullopt);
}

TEST(ConversionsResults, EachAnswerOfTheQueryInOrder) {
    const auto unit = Conversions::results("10 km", context());
    ASSERT_EQ(unit.size(), 1u);
    EXPECT_EQ(unit[0], *UnitConversion::convert("10 km", context()));

    const auto time = Conversions::results("3pm tokyo", context());
    ASSERT_EQ(kinds(time), std::vector<Kind>{Kind::time});
    EXPECT_EQ(time[0], *TimeZoneConversion::convert("3pm tokyo", context()));

    const auto date = Conversions::results("days until christmas", context());
    ASSERT_EQ(kinds(date), std::vector<Kind>{Kind::date});
    EXPECT_EQ(date[0].title, "5 days");

    // "5 art" is no quantity but 5:00 in Argentina.
    EXPECT_EQ(kinds(Conversions::results("5 art", context())), std::vector<Kind>{Kind::time});
    EXPECT_EQ(kinds(Conversions::results("today + 5d", context())), std::vector<Kind>{Kind::date});
    EXPECT_TRUE(Conversions::results("hello world", context()).empty());
}

TEST(ConversionsResults, PreparesTheQuery) {
    // Trimmed and lower-cased in the root locale: a Turkish "10 MI" is still miles.
    const auto expected = UnitConversion::convert("10 km", context());
    ASSERT_TRUE(expected);
    EXPECT_EQ(Conversions::results("  10 KM\t", context()), std::vector<ConversionResult>{*expected});
    const auto miles = UnitConversion::convert("10 mi", context("tr_TR"));
    ASSERT_TRUE(miles);
    EXPECT_EQ(Conversions::results("10 MI", context("tr_TR")), std::vector<ConversionResult>{*miles});
    // One character gives nothing at all.
    EXPECT_TRUE(Conversions::results("k", context()).empty());
    EXPECT_TRUE(Conversions::results("  k  ", context()).empty());
    EXPECT_TRUE(Conversions::results("", context()).empty());
}

TEST(ConversionsResults, HowManyReachesOnlyTheDateAnswers) {
    const auto results = Conversions::results("How many days until Christmas", context());
    ASSERT_EQ(kinds(results), std::vector<Kind>{Kind::date});
    EXPECT_EQ(results[0], *DateArithmetic::countdown("days until christmas", context()));
    // The offset is tried when the countdown gives nothing.
    EXPECT_EQ(kinds(Conversions::results("how many today + 3d", context())), std::vector<Kind>{Kind::date});
    // Without its space "how many" is not removed.
    EXPECT_TRUE(Conversions::results("how manydays until christmas", context()).empty());
}

TEST(ConversionsResults, PastedAndBrokenTextIsReadLikeAnyOther) {
    struct Case {
        std::string input;
        std::vector<Kind> kinds;
    };
    const std::vector<Case> cases = {
        {"\xFF\xFE", {}},
        {std::string(100000, '('), {}},
        {std::string(100000, '-') + "1d", {}},
        {std::string(20000, '9') + " km", {}}, // an infinite quantity is no answer
        {"1" + std::string(50000, ' ') + "in", {Kind::unit}},
        {std::string(30000, 'a') + " time", {}},
        {"\n\n\n", {}},
        {"°°°° °", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kinds(Conversions::results(c.input, context())), c.kinds) << c.input.substr(0, 20);
    }
    EXPECT_EQ(Conversions::results("1" + std::string(50000, ' ') + "in", context()).front().title, "2.54 cm");
}

} // namespace
} // namespace velto
