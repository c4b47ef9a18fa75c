#include "Search/UnitConversion.hpp"

#include "Base/Formatting.hpp"
#include "Base/Text.hpp"
#include "Search/ConversionsText.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace velto::UnitConversion {

namespace {

// Base units: metre, kilogram, kelvin, litre, metre per second, square metre, bit, second. The factors are
// the exact definitions: the international yard (0.9144 m) and pound (0.45359237 kg), the US gallon (231
// cubic inches) and its quart, pint, cup, fluid ounce, tablespoon and teaspoon, the imperial gallon (4.54609
// L), the short ton (2000 lb), the nautical mile (1852 m); data units decimal (kB = 1000 bytes) and binary
// (KiB = 1024 bytes).
constexpr double inch = 0.0254;
constexpr double foot = 0.3048;
constexpr double pound = 0.45359237;
constexpr double usGallon = 3.785411784;
constexpr double byteBits = 8;
constexpr double kibi = 1024;

const Unit kilometers{"km", "kilometer", 1000};
const Unit meters{"m", "meter", 1};
const Unit centimeters{"cm", "centimeter", 0.01};
const Unit millimeters{"mm", "millimeter", 0.001};
const Unit miles{"mi", "mile", 1609.344};
const Unit yards{"yd", "yard", 0.9144};
const Unit feet{"ft", "foot", foot};
const Unit inches{"in", "inch", inch};
const Unit nauticalMiles{"nmi", "nautical-mile", 1852};

const Unit kilograms{"kg", "kilogram", 1};
const Unit grams{"g", "gram", 0.001};
const Unit milligrams{"mg", "milligram", 1e-6};
const Unit metricTons{"t", "tonne", 1000};
const Unit shortTons{"ton", "ton", 2000 * pound};
const Unit poundsMass{"lb", "pound", pound};
const Unit ounces{"oz", "ounce", pound / 16};
const Unit stones{"st", "stone", 14 * pound};

const Unit celsius{"°C", "celsius", 1, 273.15};
const Unit fahrenheit{"°F", "fahrenheit", 5.0 / 9.0, 459.67 * 5.0 / 9.0};
const Unit kelvin{"K", "kelvin", 1, 0};

const Unit liters{"L", "liter", 1};
const Unit milliliters{"mL", "milliliter", 0.001};
const Unit centiliters{"cL", "centiliter", 0.01};
const Unit deciliters{"dL", "deciliter", 0.1};
const Unit cubicMeters{"m³", "cubic-meter", 1000};
const Unit cubicFeet{"ft³", "cubic-foot", foot* foot* foot * 1000};
const Unit gallons{"gal", "gallon", usGallon};
const Unit imperialGallons{"gal Imp.", "gallon-imperial", 4.54609};
const Unit quarts{"qt", "quart", usGallon / 4};
const Unit pints{"pt", "pint", usGallon / 8};
const Unit cups{"c", "cup", usGallon / 16};
const Unit fluidOunces{"fl oz", "fluid-ounce", usGallon / 128};
const Unit tablespoons{"tbsp", "tablespoon", usGallon / 256};
const Unit teaspoons{"tsp", "teaspoon", usGallon / 768};

const Unit kilometersPerHour{"km/h", "kilometer-per-hour", 1000.0 / 3600.0};
const Unit milesPerHour{"mph", "mile-per-hour", 1609.344 / 3600.0};
const Unit metersPerSecond{"m/s", "meter-per-second", 1};
const Unit knots{"kn", "knot", 1852.0 / 3600.0};

const Unit squareMeters{"m²", "square-meter", 1};
const Unit squareKilometers{"km²", "square-kilometer", 1e6};
const Unit squareCentimeters{"cm²", "square-centimeter", 1e-4};
const Unit squareFeet{"ft²", "square-foot", foot* foot};
const Unit squareInches{"in²", "square-inch", inch* inch};
const Unit squareMiles{"mi²", "square-mile", 1609.344 * 1609.344};
const Unit hectares{"ha", "hectare", 1e4};
const Unit acres{"ac", "acre", 4840 * 0.9144 * 0.9144};

const Unit bytes{"B", "byte", byteBits};
const Unit kilobytes{"kB", "kilobyte", byteBits * 1e3};
const Unit megabytes{"MB", "megabyte", byteBits * 1e6};
const Unit gigabytes{"GB", "gigabyte", byteBits * 1e9};
const Unit terabytes{"TB", "terabyte", byteBits * 1e12};
const Unit petabytes{"PB", "petabyte", byteBits * 1e15};
// ICU has no names of its own for the binary multiples; they are written here.
const Unit kibibytes{"KiB", "", byteBits* kibi};
const Unit mebibytes{"MiB", "", byteBits* kibi* kibi};
const Unit gibibytes{"GiB", "", byteBits* kibi* kibi* kibi};
const Unit tebibytes{"TiB", "", byteBits* kibi* kibi* kibi* kibi};
const Unit pebibytes{"PiB", "", byteBits* kibi* kibi* kibi* kibi* kibi};
const Unit bits{"bit", "bit", 1};
const Unit kilobits{"kbit", "kilobit", 1e3};
const Unit megabits{"Mbit", "megabit", 1e6};
const Unit gigabits{"Gbit", "gigabit", 1e9};

const Unit milliseconds{"ms", "millisecond", 0.001};
const Unit seconds{"s", "second", 1};
const Unit minutes{"min", "minute", 60};
const Unit hours{"h", "hour", 3600};
const Unit dayUnit{"d", "", 86400};
const Unit weekUnit{"wk", "", 604800};

const std::unordered_map<std::string_view, std::pair<std::string_view, std::string_view>>& binaryNames() {
    static const std::unordered_map<std::string_view, std::pair<std::string_view, std::string_view>> names{
        {"KiB", {"kibibyte", "kibibytes"}}, {"MiB", {"mebibyte", "mebibytes"}},
        {"GiB", {"gibibyte", "gibibytes"}}, {"TiB", {"tebibyte", "tebibytes"}},
        {"PiB", {"pebibyte", "pebibytes"}},
    };
    return names;
}

struct Row {
    Kind kind;
    const Unit* unit;
    std::vector<std::string_view> aliases;
    std::string_view counterpart;
};

// The order of the rows matters only in that an alias keeps the first row that names it; none is repeated.
const std::vector<Row>& table() {
    static const std::vector<Row> rows{
        {Kind::length, &kilometers, {"km", "kilometer", "kilometers", "kilometre", "kilometres"}, "mi"},
        {Kind::length, &meters, {"m", "meter", "meters", "metre", "metres"}, "ft"},
        {Kind::length, &centimeters, {"cm", "centimeter", "centimeters", "centimetre", "centimetres"}, "in"},
        {Kind::length, &millimeters, {"mm", "millimeter", "millimeters", "millimetre", "millimetres"}, "in"},
        {Kind::length, &miles, {"mi", "mile", "miles"}, "km"},
        {Kind::length, &yards, {"yd", "yard", "yards"}, "m"},
        {Kind::length, &feet, {"ft", "foot", "feet", "'", "′"}, "m"},
        {Kind::length, &inches, {"in", "inch", "inches", "\"", "″"}, "cm"},
        {Kind::length, &nauticalMiles, {"nmi", "nautical mile", "nautical miles"}, "km"},
        {Kind::mass, &kilograms, {"kg", "kilogram", "kilograms", "kilo", "kilos"}, "lb"},
        {Kind::mass, &grams, {"g", "gram", "grams", "gramme", "grammes"}, "oz"},
        {Kind::mass, &milligrams, {"mg", "milligram", "milligrams"}, "g"},
        {Kind::mass, &metricTons, {"t", "tonne", "tonnes", "metric ton", "metric tons"}, "ton"},
        {Kind::mass, &shortTons, {"ton", "tons", "short ton", "short tons"}, "t"},
        {Kind::mass, &poundsMass, {"lb", "lbs", "pound", "pounds"}, "kg"},
        {Kind::mass, &ounces, {"oz", "ounce", "ounces"}, "g"},
        {Kind::mass, &stones, {"st", "stone", "stones"}, "kg"},
        {Kind::temperature, &celsius, {"c", "°c", "celsius", "degc", "centigrade"}, "f"},
        {Kind::temperature, &fahrenheit, {"f", "°f", "fahrenheit", "degf"}, "c"},
        {Kind::temperature, &kelvin, {"k", "kelvin"}, "c"},
        {Kind::volume, &liters, {"l", "liter", "liters", "litre", "litres"}, "gal"},
        {Kind::volume,
         &milliliters,
         {"ml", "milliliter", "milliliters", "millilitre", "millilitres"},
         "fl oz"},
        {Kind::volume,
         &centiliters,
         {"cl", "centiliter", "centiliters", "centilitre", "centilitres"},
         "fl oz"},
        {Kind::volume, &deciliters, {"dl", "deciliter", "deciliters", "decilitre", "decilitres"}, "cup"},
        {Kind::volume,
         &cubicMeters,
         {"m3", "m³", "cubic meter", "cubic meters", "cubic metre", "cubic metres"},
         "ft3"},
        {Kind::volume, &cubicFeet, {"ft3", "ft³", "cubic foot", "cubic feet"}, "m3"},
        {Kind::volume, &gallons, {"gal", "gallon", "gallons"}, "l"},
        {Kind::volume, &imperialGallons, {"imperial gallon", "imperial gallons", "imp gal"}, "l"},
        {Kind::volume, &quarts, {"qt", "quart", "quarts"}, "l"},
        {Kind::volume, &pints, {"pt", "pint", "pints"}, "l"},
        {Kind::volume, &cups, {"cup", "cups"}, "ml"},
        {Kind::volume, &fluidOunces, {"fl oz", "floz", "fluid ounce", "fluid ounces"}, "ml"},
        {Kind::volume, &tablespoons, {"tbsp", "tablespoon", "tablespoons"}, "ml"},
        {Kind::volume, &teaspoons, {"tsp", "teaspoon", "teaspoons"}, "ml"},
        {Kind::speed,
         &kilometersPerHour,
         {"km/h", "kmh", "kph", "kmph", "kilometers per hour", "kilometres per hour"},
         "mph"},
        {Kind::speed, &milesPerHour, {"mph", "miles per hour"}, "km/h"},
        {Kind::speed, &metersPerSecond, {"m/s", "meters per second", "metres per second"}, "km/h"},
        {Kind::speed, &knots, {"kn", "kt", "knot", "knots"}, "km/h"},
        {Kind::area,
         &squareMeters,
         {"m2", "m²", "sqm", "sq m", "square meter", "square meters", "square metre", "square metres"},
         "ft2"},
        {Kind::area,
         &squareKilometers,
         {"km2", "km²", "sq km", "square kilometer", "square kilometers", "square kilometre",
          "square kilometres"},
         "mi2"},
        {Kind::area,
         &squareCentimeters,
         {"cm2", "cm²", "sq cm", "square centimeter", "square centimeters", "square centimetre",
          "square centimetres"},
         "in2"},
        {Kind::area, &squareFeet, {"ft2", "ft²", "sqft", "sq ft", "square foot", "square feet"}, "m2"},
        {Kind::area, &squareInches, {"in2", "in²", "sq in", "square inch", "square inches"}, "cm2"},
        {Kind::area, &squareMiles, {"mi2", "mi²", "sq mi", "square mile", "square miles"}, "km2"},
        {Kind::area, &hectares, {"ha", "hectare", "hectares"}, "ac"},
        {Kind::area, &acres, {"ac", "acre", "acres"}, "ha"},
        {Kind::data, &bytes, {"b", "byte", "bytes"}, "bit"},
        {Kind::data, &kilobytes, {"kb", "kilobyte", "kilobytes"}, "kib"},
        {Kind::data, &megabytes, {"mb", "megabyte", "megabytes"}, "mib"},
        {Kind::data, &gigabytes, {"gb", "gigabyte", "gigabytes"}, "gib"},
        // A terabyte or petabyte is usually wanted in the binary unit one prefix lower.
        {Kind::data, &terabytes, {"tb", "terabyte", "terabytes"}, "gib"},
        {Kind::data, &petabytes, {"pb", "petabyte", "petabytes"}, "tib"},
        {Kind::data, &kibibytes, {"kib", "kibibyte", "kibibytes"}, "kb"},
        {Kind::data, &mebibytes, {"mib", "mebibyte", "mebibytes"}, "mb"},
        {Kind::data, &gibibytes, {"gib", "gibibyte", "gibibytes"}, "gb"},
        {Kind::data, &tebibytes, {"tib", "tebibyte", "tebibytes"}, "tb"},
        {Kind::data, &pebibytes, {"pib", "pebibyte", "pebibytes"}, "pb"},
        {Kind::data, &bits, {"bit", "bits"}, "b"},
        {Kind::data, &kilobits, {"kbit", "kilobit", "kilobits"}, "kb"},
        {Kind::data, &megabits, {"mbit", "megabit", "megabits"}, "mb"},
        {Kind::data, &gigabits, {"gbit", "gigabit", "gigabits"}, "gb"},
        {Kind::duration, &milliseconds, {"ms", "millisecond", "milliseconds"}, "s"},
        {Kind::duration, &seconds, {"s", "sec", "secs", "second", "seconds"}, "min"},
        {Kind::duration, &minutes, {"min", "mins", "minute", "minutes"}, "h"},
        {Kind::duration, &hours, {"h", "hr", "hrs", "hour", "hours"}, "min"},
        {Kind::duration, &dayUnit, {"d", "day", "days"}, "h"},
        {Kind::duration, &weekUnit, {"wk", "wks", "week", "weeks"}, "d"},
    };
    return rows;
}

// The most words any alias has ("square kilometres", "kilometres per hour"): a longer run of words can be
// no alias, so it is never joined and looked up.
std::size_t maxAliasWords() {
    static const std::size_t count = [] {
        std::size_t most = 1;
        for (const Row& row : table()) {
            for (std::string_view alias : row.aliases) {
                most =
                    std::max(most, static_cast<std::size_t>(std::count(alias.begin(), alias.end(), ' ')) + 1);
            }
        }
        return most;
    }();
    return count;
}

const Entry* entry(const std::vector<std::string>& words, std::size_t begin, std::size_t end) {
    if (begin >= end || end - begin > maxAliasWords()) {
        return nullptr;
    }
    const auto& all = units();
    const auto found = all.find(ConversionsText::joined(words, begin, end));
    return found == all.end() ? nullptr : &found->second;
}

// Both sides must be units, and of one kind.
std::optional<Resolution> pair(const Entry* source, const Entry* target) {
    if (source && target && source->kind == target->kind) {
        return Resolution{source, target};
    }
    return std::nullopt;
}

std::string numberText(double value, const AnswerContext& context) {
    return Formatting::significant(value, context.locale, 6);
}

std::string_view countedName(double value, const std::pair<std::string_view, std::string_view>& names) {
    return value == 1 ? names.first : names.second;
}

// Plain decimal text with an optional leading "-": "12", "-1.5", ".5", "1.".
std::optional<double> plainDecimal(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    auto value = ConversionsText::decimalValue(text);
    if (!value) {
        return std::nullopt;
    }
    return negative ? -*value : *value;
}

} // namespace

const std::unordered_map<std::string, Entry>& units() {
    static const std::unordered_map<std::string, Entry> all = [] {
        std::unordered_map<std::string, Entry> made;
        for (const Row& row : table()) {
            for (std::string_view alias : row.aliases) {
                made.emplace(std::string(alias), Entry{row.unit, row.kind, row.counterpart});
            }
        }
        return made;
    }();
    return all;
}

const std::unordered_set<std::string>& connectors() {
    static const std::unordered_set<std::string> words{"in", "to", "as", "into", "=", "->", "→"};
    return words;
}

const Unit& days() {
    return dayUnit;
}

const Unit& weeks() {
    return weekUnit;
}

const std::unordered_map<std::string_view, std::pair<std::string_view, std::string_view>>& customNames() {
    static const std::unordered_map<std::string_view, std::pair<std::string_view, std::string_view>> names{
        {"d", {"day", "days"}},
        {"wk", {"week", "weeks"}},
    };
    return names;
}

std::optional<ConversionResult> convert(std::string_view query, const AnswerContext& context) {
    const auto number = leadingNumber(query, context);
    if (!number || number->second.empty()) {
        return std::nullopt;
    }
    // A degree sign set apart from its letter still forms one alias.
    const std::string rest = ConversionsText::replacingAll(number->second, "° ", "°");
    const auto resolution = resolve(ConversionsText::words(rest));
    if (!resolution) {
        return std::nullopt;
    }
    const Entry* source = resolution->source;
    const Entry* target = resolution->target;
    if (!target) {
        const auto found = units().find(std::string(source->counterpart));
        if (found == units().end()) {
            return std::nullopt;
        }
        target = &found->second;
    }
    const Measurement from{number->first, source->unit};
    const double value = converted(from, *target->unit);
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    ConversionResult result;
    result.kind = ConversionResult::Kind::unit;
    result.title = format(Measurement{value, target->unit}, Style::medium, context);
    result.subtitle = format(from, Style::long_, context) + " in " + longName(*target->unit, context);
    return result;
}

std::optional<std::pair<double, std::string>> leadingNumber(std::string_view query,
                                                            const AnswerContext& context) {
    std::size_t end = (!query.empty() && query.front() == '-') ? 1 : 0;
    bool digit = false;
    while (end < query.size()) {
        const char c = query[end];
        if (ConversionsText::isAsciiDigit(c)) {
            digit = true;
        } else if (c != '.' && c != ',' && c != '_') {
            break;
        }
        ++end;
    }
    if (!digit) {
        return std::nullopt;
    }
    const auto value = parseNumber(query.substr(0, end), std::nullopt, context);
    if (!value) {
        return std::nullopt;
    }
    return std::pair{*value, Text::trimSpaces(query.substr(end))};
}

std::optional<double> parseNumber(std::string_view text, std::optional<std::string_view> localDecimal,
                                  const AnswerContext& context) {
    const std::string plain = ConversionsText::replacingAll(text, "_", "");
    const std::string separator =
        localDecimal ? std::string(*localDecimal) : Formatting::decimalSeparator(context.locale);
    const std::string decimalMark =
        separator.empty() ? std::string(".") : Text::prefixCharacters(separator, 1);

    const std::size_t markAt = plain.find_last_of(",.");
    if (markAt == std::string::npos) {
        return plainDecimal(plain);
    }
    const char mark = plain[markAt];
    const char other = mark == '.' ? ',' : '.';
    const std::string_view head = std::string_view(plain).substr(0, markAt);
    const std::string_view tail = std::string_view(plain).substr(markAt + 1);
    const bool isDecimalPoint = head.find(other) != std::string_view::npos ||
                                decimalMark == std::string_view(&mark, 1) || tail.size() != 3 ||
                                !ConversionsText::allAsciiDigits(tail);
    // "1.2.3" is no number: taking the earlier marks for separators would read it as 12.3.
    if (isDecimalPoint && head.find(mark) != std::string_view::npos) {
        return std::nullopt;
    }
    std::string number = (!plain.empty() && plain.front() == '-') ? "-" : "";
    for (char c : head) {
        if (ConversionsText::isAsciiDigit(c)) {
            number.push_back(c);
        }
    }
    if (isDecimalPoint) {
        number.push_back('.');
    }
    number.append(tail);
    return plainDecimal(number);
}

std::optional<Resolution> resolve(const std::vector<std::string>& words) {
    if (words.empty()) {
        return std::nullopt;
    }
    // The whole phrase first: "in" alone is the inch, not a connector.
    if (const Entry* whole = entry(words, 0, words.size())) {
        return Resolution{whole, nullptr};
    }
    for (std::size_t index = 0; index < words.size(); ++index) {
        if (connectors().count(words[index]) != 0) {
            if (auto found = pair(entry(words, 0, index), entry(words, index + 1, words.size()))) {
                return found;
            }
        }
    }
    for (std::size_t split = 1; split < words.size(); ++split) {
        if (auto found = pair(entry(words, 0, split), entry(words, split, words.size()))) {
            return found;
        }
    }
    return std::nullopt;
}

double converted(const Measurement& measurement, const Unit& target) {
    if (!measurement.unit || target.coefficient == 0) {
        return std::nan("");
    }
    const double base = measurement.value * measurement.unit->coefficient + measurement.unit->constant;
    return (base - target.constant) / target.coefficient;
}

std::string format(const Measurement& measurement, Style style, const AnswerContext& context) {
    if (!measurement.unit) {
        return numberText(measurement.value, context);
    }
    const Unit& unit = *measurement.unit;
    const std::string number = numberText(measurement.value, context);
    if (const auto custom = customNames().find(unit.symbol); custom != customNames().end()) {
        return number + " " + std::string(countedName(measurement.value, custom->second));
    }
    if (const auto binary = binaryNames().find(unit.symbol); binary != binaryNames().end()) {
        return number + " " +
               std::string(style == Style::medium ? unit.symbol
                                                  : countedName(measurement.value, binary->second));
    }
    const auto width =
        style == Style::medium ? Formatting::UnitWidth::abbreviated : Formatting::UnitWidth::fullName;
    if (auto text = Formatting::measure(measurement.value, unit.identifier, width, 6, context.locale)) {
        return std::move(*text);
    }
    return number + " " + std::string(unit.symbol);
}

std::string longName(const Unit& unit, const AnswerContext& context) {
    if (const auto custom = customNames().find(unit.symbol); custom != customNames().end()) {
        return std::string(custom->second.second);
    }
    if (const auto binary = binaryNames().find(unit.symbol); binary != binaryNames().end()) {
        return std::string(binary->second.second);
    }
    if (auto name = Formatting::unitDisplayName(unit.identifier, context.locale)) {
        return std::move(*name);
    }
    return std::string(unit.symbol);
}

} // namespace velto::UnitConversion
