#include "Search/UnitConversion.hpp"

#include "Base/Formatting.hpp"

#include "AnswerExpectations.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velto {
namespace {

using UnitConversion::Kind;

AnswerContext inLocale(const std::string& locale) {
    AnswerContext context;
    context.locale = locale;
    return context;
}

const AnswerContext english = inLocale("en_US");
const AnswerContext german = inLocale("de_DE");

std::optional<Answer> answer(const std::string& query, const AnswerContext& context = english) {
    return answerOf(UnitConversion::convert(query, context), ConversionResult::Kind::unit);
}

std::string title(const std::string& query, const AnswerContext& context = english) {
    const auto found = answer(query, context);
    return found ? found->title : "<none>";
}

// --- The table ----------------------------------------------------------------------------------------

struct Row {
    Kind kind;
    std::string symbol;
    std::vector<std::string> aliases;
    std::string counterpart; // the symbol of the default target
};

// The whole table: every alias, its unit and its default target.
const std::vector<Row> table = {
    {Kind::length, "km", {"km", "kilometer", "kilometers", "kilometre", "kilometres"}, "mi"},
    {Kind::length, "m", {"m", "meter", "meters", "metre", "metres"}, "ft"},
    {Kind::length, "cm", {"cm", "centimeter", "centimeters", "centimetre", "centimetres"}, "in"},
    {Kind::length, "mm", {"mm", "millimeter", "millimeters", "millimetre", "millimetres"}, "in"},
    {Kind::length, "mi", {"mi", "mile", "miles"}, "km"},
    {Kind::length, "yd", {"yd", "yard", "yards"}, "m"},
    {Kind::length, "ft", {"ft", "foot", "feet", "'", "′"}, "m"},
    {Kind::length, "in", {"in", "inch", "inches", "\"", "″"}, "cm"},
    {Kind::length, "nmi", {"nmi", "nautical mile", "nautical miles"}, "km"},
    {Kind::mass, "kg", {"kg", "kilogram", "kilograms", "kilo", "kilos"}, "lb"},
    {Kind::mass, "g", {"g", "gram", "grams", "gramme", "grammes"}, "oz"},
    {Kind::mass, "mg", {"mg", "milligram", "milligrams"}, "g"},
    {Kind::mass, "t", {"t", "tonne", "tonnes", "metric ton", "metric tons"}, "ton"},
    {Kind::mass, "ton", {"ton", "tons", "short ton", "short tons"}, "t"},
    {Kind::mass, "lb", {"lb", "lbs", "pound", "pounds"}, "kg"},
    {Kind::mass, "oz", {"oz", "ounce", "ounces"}, "g"},
    {Kind::mass, "st", {"st", "stone", "stones"}, "kg"},
    {Kind::temperature, "°C", {"c", "°c", "celsius", "degc", "centigrade"}, "°F"},
    {Kind::temperature, "°F", {"f", "°f", "fahrenheit", "degf"}, "°C"},
    {Kind::temperature, "K", {"k", "kelvin"}, "°C"},
    {Kind::volume, "L", {"l", "liter", "liters", "litre", "litres"}, "gal"},
    {Kind::volume, "mL", {"ml", "milliliter", "milliliters", "millilitre", "millilitres"}, "fl oz"},
    {Kind::volume, "cL", {"cl", "centiliter", "centiliters", "centilitre", "centilitres"}, "fl oz"},
    {Kind::volume, "dL", {"dl", "deciliter", "deciliters", "decilitre", "decilitres"}, "c"},
    {Kind::volume, "m³", {"m3", "m³", "cubic meter", "cubic meters", "cubic metre", "cubic metres"}, "ft³"},
    {Kind::volume, "ft³", {"ft3", "ft³", "cubic foot", "cubic feet"}, "m³"},
    {Kind::volume, "gal", {"gal", "gallon", "gallons"}, "L"},
    {Kind::volume, "gal Imp.", {"imperial gallon", "imperial gallons", "imp gal"}, "L"},
    {Kind::volume, "qt", {"qt", "quart", "quarts"}, "L"},
    {Kind::volume, "pt", {"pt", "pint", "pints"}, "L"},
    {Kind::volume, "c", {"cup", "cups"}, "mL"},
    {Kind::volume, "fl oz", {"fl oz", "floz", "fluid ounce", "fluid ounces"}, "mL"},
    {Kind::volume, "tbsp", {"tbsp", "tablespoon", "tablespoons"}, "mL"},
    {Kind::volume, "tsp", {"tsp", "teaspoon", "teaspoons"}, "mL"},
    {Kind::speed,
     "km/h",
     {"km/h", "kmh", "kph", "kmph", "kilometers per hour", "kilometres per hour"},
     "mph"},
    {Kind::speed, "mph", {"mph", "miles per hour"}, "km/h"},
    {Kind::speed, "m/s", {"m/s", "meters per second", "metres per second"}, "km/h"},
    {Kind::speed, "kn", {"kn", "kt", "knot", "knots"}, "km/h"},
    {Kind::area,
     "m²",
     {"m2", "m²", "sqm", "sq m", "square meter", "square meters", "square metre", "square metres"},
     "ft²"},
    {Kind::area,
     "km²",
     {"km2", "km²", "sq km", "square kilometer", "square kilometers", "square kilometre",
      "square kilometres"},
     "mi²"},
    {Kind::area,
     "cm²",
     {"cm2", "cm²", "sq cm", "square centimeter", "square centimeters", "square centimetre",
      "square centimetres"},
     "in²"},
    {Kind::area, "ft²", {"ft2", "ft²", "sqft", "sq ft", "square foot", "square feet"}, "m²"},
    {Kind::area, "in²", {"in2", "in²", "sq in", "square inch", "square inches"}, "cm²"},
    {Kind::area, "mi²", {"mi2", "mi²", "sq mi", "square mile", "square miles"}, "km²"},
    {Kind::area, "ha", {"ha", "hectare", "hectares"}, "ac"},
    {Kind::area, "ac", {"ac", "acre", "acres"}, "ha"},
    {Kind::data, "B", {"b", "byte", "bytes"}, "bit"},
    {Kind::data, "kB", {"kb", "kilobyte", "kilobytes"}, "KiB"},
    {Kind::data, "MB", {"mb", "megabyte", "megabytes"}, "MiB"},
    {Kind::data, "GB", {"gb", "gigabyte", "gigabytes"}, "GiB"},
    {Kind::data, "TB", {"tb", "terabyte", "terabytes"}, "GiB"},
    {Kind::data, "PB", {"pb", "petabyte", "petabytes"}, "TiB"},
    {Kind::data, "KiB", {"kib", "kibibyte", "kibibytes"}, "kB"},
    {Kind::data, "MiB", {"mib", "mebibyte", "mebibytes"}, "MB"},
    {Kind::data, "GiB", {"gib", "gibibyte", "gibibytes"}, "GB"},
    {Kind::data, "TiB", {"tib", "tebibyte", "tebibytes"}, "TB"},
    {Kind::data, "PiB", {"pib", "pebibyte", "pebibytes"}, "PB"},
    {Kind::data, "bit", {"bit", "bits"}, "B"},
    {Kind::data, "kbit", {"kbit", "kilobit", "kilobits"}, "kB"},
    {Kind::data, "Mbit", {"mbit", "megabit", "megabits"}, "MB"},
    {Kind::data, "Gbit", {"gbit", "gigabit", "gigabits"}, "GB"},
    {Kind::duration, "ms", {"ms", "millisecond", "milliseconds"}, "s"},
    {Kind::duration, "s", {"s", "sec", "secs", "second", "seconds"}, "min"},
    {Kind::duration, "min", {"min", "mins", "minute", "minutes"}, "h"},
    {Kind::duration, "h", {"h", "hr", "hrs", "hour", "hours"}, "min"},
    {Kind::duration, "d", {"d", "day", "days"}, "h"},
    {Kind::duration, "wk", {"wk", "wks", "week", "weeks"}, "d"},
};

TEST(UnitConversionTable, EveryAliasNamesItsUnitAndDefaultTarget) {
    std::size_t aliasCount = 0;
    for (const Row& row : table) {
        for (const std::string& alias : row.aliases) {
            ++aliasCount;
            const auto found = UnitConversion::units().find(alias);
            ASSERT_NE(found, UnitConversion::units().end()) << alias;
            const UnitConversion::Entry& entry = found->second;
            EXPECT_EQ(entry.unit->symbol, row.symbol) << alias;
            EXPECT_EQ(entry.kind, row.kind) << alias;
            const auto counterpart = UnitConversion::units().find(std::string(entry.counterpart));
            ASSERT_NE(counterpart, UnitConversion::units().end()) << alias;
            EXPECT_EQ(counterpart->second.unit->symbol, row.counterpart) << alias;
            EXPECT_EQ(counterpart->second.kind, row.kind) << alias;
        }
    }
    EXPECT_EQ(UnitConversion::units().size(), aliasCount); // no alias beyond the table
}

// Each factor checked through one conversion to six significant digits.
TEST(UnitConversionTable, FactorsAreTheExactDefinitions) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1 mi", "1.60934 km"},
        {"1 km", "0.621371 mi"},
        {"1 yd", "0.9144 m"},
        {"1 ft", "0.3048 m"},
        {"1 in", "2.54 cm"},
        {"1 nmi", "1.852 km"},
        {"1 mm to in", "0.0393701 in"},
        {"1 lb", "0.453592 kg"},
        {"1 oz", "28.3495 g"},
        {"1 st", "6.35029 kg"},
        {"1 ton", "0.907185 t"},
        {"1 t", "1.10231 tn"},
        {"1 mg", "0.001 g"},
        {"1 gal", "3.78541 L"},
        {"1 imp gal", "4.54609 L"},
        {"1 qt", "0.946353 L"},
        {"1 pt", "0.473176 L"},
        {"1 cup", "236.588 mL"},
        {"1 fl oz", "29.5735 mL"},
        {"1 tbsp", "14.7868 mL"},
        {"1 tsp", "4.92892 mL"},
        {"1 dl", "0.422675 c"},
        {"1 m3", "35.3147 ft³"},
        {"1 ft3", "0.0283168 m³"},
        {"1 l", "0.264172 gal"},
        {"1 kn", "1.852 km/h"},
        {"1 mph", "1.60934 km/h"},
        {"1 m/s", "3.6 km/h"},
        {"1 km/h", "0.621371 mph"},
        {"1 ac", "0.404686 ha"},
        {"1 ha", "2.47105 ac"},
        {"1 mi2", "2.58999 km²"},
        {"1 ft2", "0.092903 m²"},
        {"1 in2", "6.4516 cm²"},
        {"1 b", "8 bit"},
        {"1 kbit", "0.125 kB"},
        {"1 mbit to kb", "125 kB"},
        {"1 gb", "0.931323 GiB"},
        {"1 gib", "1.07374 GB"},
        {"1 h", "60 min"},
        {"1 min", "0.0166667 hr"},
        {"1 ms", "0.001 sec"},
        {"90 s", "1.5 min"},
        {"1 mb", "0.953674 MiB"},
    };
    for (const auto& [query, expected] : cases) {
        EXPECT_EQ(title(query), expected) << query;
    }
}

// --- Answers --------------------------------------------------------------------------------------------

TEST(UnitConversionConvert, ANumberAndAUnitConvertToTheCounterpart) {
    const auto found = answer("10 km");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->title, "6.21371 mi");
    EXPECT_EQ(found->subtitle, "10 kilometers in miles");
    EXPECT_EQ(title("10km"), "6.21371 mi"); // the unit may follow the number directly
    EXPECT_EQ(title("1000 mi"), "1,609.34 km");
    EXPECT_EQ(answer("1 mi")->subtitle, "1 mile in kilometers");
}

TEST(UnitConversionConvert, TheTargetFollowsAConnectorOrTheSource) {
    for (const std::string& query :
         std::vector<std::string>{"10 km to mi", "10 km in mi", "10 km as mi", "10 km into mi", "10 km = mi",
                                  "10 km -> mi", "10 km → mi", "10 km mi", "10 kilometres in miles"}) {
        EXPECT_EQ(title(query), "6.21371 mi") << query;
    }
    EXPECT_EQ(title("10 km to ft"), "32,808.4 ft");
    EXPECT_EQ(title("5 miles per hour in kph"), "8.04672 km/h"); // aliases of several words on both sides
    EXPECT_EQ(title("10km->mi"), "<none>");                      // a connector is a word of its own
}

TEST(UnitConversionConvert, InIsAnInchAloneAndAConnectorBetweenUnits) {
    EXPECT_EQ(title("10 in"), "25.4 cm");
    EXPECT_EQ(title("10 cm in in"), "3.93701 in");
    EXPECT_EQ(title("10 cm in"), "3.93701 in"); // a trailing "in" reads as the target
    EXPECT_EQ(title("10 \""), "25.4 cm");
    EXPECT_EQ(title("6 '"), "1.8288 m");
}

TEST(UnitConversionConvert, QueriesThatAreNoConversion) {
    for (const std::string& query :
         std::vector<std::string>{"10 km to kg", "10", "km", "about 10 km", "10 parsecs", "10 km to", "-km",
                                  "10 km in mi in ft", ""}) {
        EXPECT_EQ(title(query), "<none>") << query;
    }
}

TEST(UnitConversionConvert, Temperatures) {
    EXPECT_EQ(title("100 c"), "212°F");
    EXPECT_EQ(title("-40 c to f"), "-40°F");
    EXPECT_EQ(title("-40 °c"), "-40°F");
    EXPECT_EQ(title("32 ° f"), "0°C"); // a degree sign apart from its letter
    EXPECT_EQ(title("0 k to f"), "-459.67°F");
    EXPECT_EQ(title("300 k"), "26.85°C");
    EXPECT_EQ(title("20 degc in kelvin"), "293.15 K");
    EXPECT_EQ(answer("100 c")->subtitle, "100 degrees Celsius in degrees Fahrenheit");
    EXPECT_EQ(title("100 c", german),
              *Formatting::measure(212, "fahrenheit", Formatting::UnitWidth::abbreviated, 6, "de_DE"));
}

TEST(UnitConversionConvert, DataUnitsDecimalAndBinary) {
    EXPECT_EQ(title("1 tb"), "931.323 GiB"); // one prefix lower
    EXPECT_EQ(title("1 pb"), "909.495 TiB");
    EXPECT_EQ(title("1 kb"), "0.976562 KiB"); // 0.9765625: the tie goes to the even digit
    EXPECT_EQ(title("1 kbit"), "0.125 kB");
    EXPECT_EQ(title("2 gib to mib"), "2,048 MiB");
    EXPECT_EQ(title("1 pib"), "1.1259 PB");
    EXPECT_EQ(answer("1 kb")->subtitle, "1 kilobyte in kibibytes");
    EXPECT_EQ(answer("1 kib")->subtitle, "1 kibibyte in kilobytes");
    EXPECT_EQ(answer("2 tib")->subtitle, "2 tebibytes in terabytes");
    EXPECT_EQ(title("1024 kib to mib", german), "1 MiB");
}

TEST(UnitConversionConvert, DaysAndWeeksAreWrittenWithTheirNames) {
    const auto weeks = answer("2 weeks");
    ASSERT_TRUE(weeks);
    EXPECT_EQ(weeks->title, "14 days");
    EXPECT_EQ(weeks->subtitle, "2 weeks in days");
    EXPECT_EQ(title("24 h to d"), "1 day");
    EXPECT_EQ(title("36 h to days"), "1.5 days");
    EXPECT_EQ(title("1 wk to d"), "7 days");
    EXPECT_EQ(title("7 days to weeks"), "1 week");
    EXPECT_EQ(answer("1 day")->subtitle, "1 day in hours");
    EXPECT_EQ(title("1 day"), "24 hr");
    EXPECT_EQ(title("2 weeks", german), "14 days");
    EXPECT_EQ(title("3 weeks to days", german), "21 days");
    EXPECT_EQ(title("36 h to days", german), "1,5 days");
}

TEST(UnitConversionConvert, GermanNamesAndNumbers) {
    const auto found = answer("10 km", german);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->title, "6,21371 mi");
    EXPECT_EQ(found->subtitle, "10 Kilometer in Meilen");
    EXPECT_EQ(title("1,5 km to m", german), "1.500 m");
}

// --- Numbers --------------------------------------------------------------------------------------------

TEST(UnitConversionParseNumber, DecimalPointOrThousandsSeparator) {
    struct Case {
        std::string text;
        std::optional<double> value;
    };
    const std::vector<Case> pointLocale = {
        {"1,5", 1.5},
        {"1,500", 1500},
        {"1.500", 1.5},
        {"1,234.5", 1234.5},
        {"1.234,5", 1234.5},
        {"1_000", 1000},
        {"1,", 1},
        {"1.", 1},
        {",5", 0.5},
        {"-1,5", -1.5},
        {"1,234,567", 1234567},
        {"12", 12},
        {"-3", -3},
        {"1,50", 1.5},
        {"1,5000", 1.5},
        {"1.2.3", std::nullopt},
        {"1.234.567", std::nullopt},
        {"1,,5", std::nullopt},
        {".", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1a", std::nullopt},
    };
    for (const Case& c : pointLocale) {
        EXPECT_EQ(UnitConversion::parseNumber(c.text, std::nullopt, english), c.value) << c.text;
    }
    const std::vector<Case> commaLocale = {
        {"1.500", 1500},     {"1,500", 1.5},      {"1.234.567", 1234567},
        {"1.234,5", 1234.5}, {"1,234.5", 1234.5}, {"1,2,3", std::nullopt},
    };
    for (const Case& c : commaLocale) {
        EXPECT_EQ(UnitConversion::parseNumber(c.text, std::nullopt, german), c.value) << c.text;
    }
    // The separator given wins over the locale's.
    EXPECT_EQ(UnitConversion::parseNumber("1,500", std::string_view(","), english), 1.5);
    EXPECT_EQ(UnitConversion::parseNumber("1.500", std::string_view("."), german), 1.5);
}

TEST(UnitConversionParseNumber, TwoDecimalMarksAreNoNumber) {
    // Earlier marks were dropped, so this read as 12.3 km.
    EXPECT_EQ(title("1.2.3 km"), "<none>");
    EXPECT_EQ(title("1,2,3 km", german), "<none>");
}

TEST(UnitConversionLeadingNumber, TakesTheNumberThatStartsTheQuery) {
    using Result = std::optional<std::pair<double, std::string>>;
    EXPECT_EQ(UnitConversion::leadingNumber("10km", english), (Result{{10, "km"}}));
    EXPECT_EQ(UnitConversion::leadingNumber("-40 c", english), (Result{{-40, "c"}}));
    EXPECT_EQ(UnitConversion::leadingNumber("1,500 \t m", english), (Result{{1500, "m"}}));
    EXPECT_EQ(UnitConversion::leadingNumber("10", english), (Result{{10, ""}}));
    EXPECT_EQ(UnitConversion::leadingNumber("km 10", english), std::nullopt);
    EXPECT_EQ(UnitConversion::leadingNumber(" 10 km", english), std::nullopt);
    EXPECT_EQ(UnitConversion::leadingNumber("-.,_", english), std::nullopt);
    EXPECT_EQ(UnitConversion::leadingNumber("--1 km", english), std::nullopt);
}

TEST(UnitConversionConvert, HugeNumbersGiveNoAnswer) {
    EXPECT_EQ(title(std::string(400, '9') + " km"), "<none>"); // infinite
    EXPECT_EQ(title("0." + std::string(400, '0') + "1 km"), "0 mi");
}

TEST(UnitConversionResolve, ManyWordsAreResolvedWithoutJoiningEverySplit) {
    std::vector<std::string> words(20000, "in");
    EXPECT_EQ(UnitConversion::resolve(words), std::nullopt);
    words = {"km", "to", "mi"};
    const auto found = UnitConversion::resolve(words);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->source->unit->symbol, "km");
    EXPECT_EQ(found->target->unit->symbol, "mi");
    EXPECT_EQ(UnitConversion::resolve({}), std::nullopt);
}

TEST(UnitConversionLongName, ProgramUnitsAndIcuUnits) {
    EXPECT_EQ(UnitConversion::longName(UnitConversion::days(), english), "days");
    EXPECT_EQ(UnitConversion::longName(UnitConversion::weeks(), german), "weeks");
    EXPECT_EQ(UnitConversion::longName(*UnitConversion::units().at("mi").unit, english), "miles");
    EXPECT_EQ(UnitConversion::longName(*UnitConversion::units().at("mi").unit, german),
              *Formatting::unitDisplayName("mile", "de_DE"));
}

} // namespace
} // namespace velto
