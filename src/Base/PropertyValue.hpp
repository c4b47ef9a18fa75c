#pragma once
// A property-list value: what the user defaults store and what bundle information dictionaries hold.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace velto {

struct PropertyValue;
using PropertyArray = std::vector<PropertyValue>;
using PropertyDictionary = std::map<std::string, PropertyValue>;

// Raw bytes, kept apart from text.
struct PropertyData {
    std::vector<std::uint8_t> bytes;
    bool operator==(const PropertyData&) const = default;
};

// A point in time (seconds since 1970, as the property list keeps it).
struct PropertyDate {
    double secondsSince1970 = 0;
    bool operator==(const PropertyDate&) const = default;
};

struct PropertyValue {
    using Storage = std::variant<bool, std::int64_t, double, std::string, PropertyData, PropertyDate,
                                 PropertyArray, PropertyDictionary>;
    Storage value;

    PropertyValue() : value(false) {}
    PropertyValue(bool b) : value(b) {}
    PropertyValue(int i) : value(static_cast<std::int64_t>(i)) {}
    PropertyValue(std::int64_t i) : value(i) {}
    PropertyValue(double d) : value(d) {}
    PropertyValue(const char* s) : value(std::string(s)) {}
    PropertyValue(std::string s) : value(std::move(s)) {}
    PropertyValue(PropertyData d) : value(std::move(d)) {}
    PropertyValue(PropertyDate d) : value(d) {}
    PropertyValue(PropertyArray a) : value(std::move(a)) {}
    PropertyValue(PropertyDictionary d) : value(std::move(d)) {}

    bool isBool() const { return std::holds_alternative<bool>(value); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(value); }
    bool isReal() const { return std::holds_alternative<double>(value); }
    bool isNumber() const { return isInteger() || isReal(); }
    bool isString() const { return std::holds_alternative<std::string>(value); }
    bool isData() const { return std::holds_alternative<PropertyData>(value); }
    bool isDate() const { return std::holds_alternative<PropertyDate>(value); }
    bool isArray() const { return std::holds_alternative<PropertyArray>(value); }
    bool isDictionary() const { return std::holds_alternative<PropertyDictionary>(value); }

    // Exact-type accessors: none for another type.
    std::optional<bool> asBool() const;
    std::optional<std::int64_t> asInteger() const;
    std::optional<double> asReal() const; // integers too
    const std::string* asString() const;
    const PropertyData* asData() const;
    const PropertyArray* asArray() const;
    const PropertyDictionary* asDictionary() const;
    // A member of a dictionary value; null when this is no dictionary or the key is absent.
    const PropertyValue* find(const std::string& key) const;

    bool operator==(const PropertyValue&) const = default;
};

} // namespace velto
