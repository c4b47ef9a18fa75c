#pragma once
// The user defaults: the program's own (standard) domain with a registration layer beneath it, and other
// applications' domains read by name. Main thread only. Writes persist at once; a failed write leaves the
// stored file as it was.

#include "Base/PropertyValue.hpp"

#include <optional>
#include <string>

namespace velto {

class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    // The value stored in the standard domain, else the registered default, else none.
    virtual std::optional<PropertyValue> object(const std::string& key) const = 0;
    virtual void set(const std::string& key, const PropertyValue& value) = 0;
    virtual void remove(const std::string& key) = 0;
    // Values answered for keys that hold nothing; never written to storage.
    virtual void registerDefaults(const PropertyDictionary& defaults) = 0;
    // A value of another domain ("com.example.finder"), read fresh from storage; none when absent or
    // unreadable.
    virtual std::optional<PropertyValue> object(const std::string& domain, const std::string& key) const = 0;

    // The conversions the program relies on when reading a value of another type.
    // A boolean: true for a true boolean, a non-zero number, or a text "YES"/"true"/"1"-like; else false.
    bool boolean(const std::string& key) const;
    // An integer: numbers truncated, decimal texts parsed, true is 1; else 0.
    std::int64_t integer(const std::string& key) const;
    // A real: numbers, decimal texts; else 0.
    double real(const std::string& key) const;
    // A text: texts as they are, numbers in their decimal form; else none.
    std::optional<std::string> string(const std::string& key) const;
    std::optional<PropertyData> data(const std::string& key) const;
    bool hasValue(const std::string& key) const { return object(key).has_value(); }
};

} // namespace velto
