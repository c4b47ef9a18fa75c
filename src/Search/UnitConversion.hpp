#pragma once
// The unit answer: "10 km", "10 km in mi", "-40 c to f", "2 weeks" give the quantity in the target unit (or
// the unit's usual counterpart when none is named). Pure: tables built once, nothing else kept. Thread-safe.

#include "Search/AnswerContext.hpp"
#include "Search/ConversionResult.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace velto::UnitConversion {

enum class Kind { length, mass, temperature, volume, speed, area, data, duration };

// A unit with its linear conversion to the base unit of its kind: base = value * coefficient + constant.
struct Unit {
    // Identifies the unit: "km", "mi", "°C"; for the units ICU does not name, the symbol that is shown.
    std::string_view symbol;
    // The ICU unit identifier ("kilometer"); empty for the units defined here (days, weeks and the binary
    // data units).
    std::string_view identifier;
    double coefficient = 1;
    double constant = 0;

    bool operator==(const Unit& other) const { return symbol == other.symbol; }
};

struct Measurement {
    double value = 0;
    const Unit* unit = nullptr;
};

// One row of the unit table, under each of its aliases.
struct Entry {
    const Unit* unit = nullptr;
    Kind kind = Kind::length;
    // The alias of the unit to convert to when the query names no target.
    std::string_view counterpart;
};

struct Resolution {
    const Entry* source = nullptr;
    const Entry* target = nullptr; // absent when the words name only the source
};

// The two styles of the answer: the title shows the unit's abbreviation, the subtitle its full name.
enum class Style { medium, long_ };

// Every alias (lower case) to its entry.
const std::unordered_map<std::string, Entry>& units();
// The words between two units: "in", "to", "as", "into", "=", "->", "→".
const std::unordered_set<std::string>& connectors();
// The units of the duration kind defined here, and the names they are written with.
const Unit& days();
const Unit& weeks();
// Unit symbol to (singular, plural) name, for the units that are written with their names in both styles.
const std::unordered_map<std::string_view, std::pair<std::string_view, std::string_view>>& customNames();

// The query is trimmed and lower-cased already.
std::optional<ConversionResult> convert(std::string_view query, const AnswerContext& context);
// The number the query starts with (an optional "-", then digits, ".", "," and "_") and the rest, trimmed.
std::optional<std::pair<double, std::string>> leadingNumber(std::string_view query,
                                                            const AnswerContext& context);
// Tells a decimal mark from a thousands separator by the marks' order, the locale's decimal separator (or the
// one given) and the digits after the last mark. A number with two decimal marks has no value.
std::optional<double> parseNumber(std::string_view text, std::optional<std::string_view> localDecimal,
                                  const AnswerContext& context);
std::optional<Resolution> resolve(const std::vector<std::string>& words);
std::string format(const Measurement& measurement, Style style, const AnswerContext& context);
// The unit's full name in the plural: "miles", "days".
std::string longName(const Unit& unit, const AnswerContext& context);
// The value converted to another unit of the same kind; infinite or not a number when it cannot be.
double converted(const Measurement& measurement, const Unit& target);

} // namespace velto::UnitConversion
