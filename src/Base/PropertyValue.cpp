#include "Base/PropertyValue.hpp"

namespace velto {

std::optional<bool> PropertyValue::asBool() const {
    if (auto* b = std::get_if<bool>(&value)) {
        return *b;
    }
    return std::nullopt;
}

std::optional<std::int64_t> PropertyValue::asInteger() const {
    if (auto* i = std::get_if<std::int64_t>(&value)) {
        return *i;
    }
    return std::nullopt;
}

std::optional<double> PropertyValue::asReal() const {
    if (auto* d = std::get_if<double>(&value)) {
        return *d;
    }
    if (auto* i = std::get_if<std::int64_t>(&value)) {
        return static_cast<double>(*i);
    }
    return std::nullopt;
}

const std::string* PropertyValue::asString() const {
    return std::get_if<std::string>(&value);
}
const PropertyData* PropertyValue::asData() const {
    return std::get_if<PropertyData>(&value);
}
const PropertyArray* PropertyValue::asArray() const {
    return std::get_if<PropertyArray>(&value);
}
const PropertyDictionary* PropertyValue::asDictionary() const {
    return std::get_if<PropertyDictionary>(&value);
}

const PropertyValue* PropertyValue::find(const std::string& key) const {
    auto* dict = asDictionary();
    if (!dict) {
        return nullptr;
    }
    auto it = dict->find(key);
    return it == dict->end() ? nullptr : &it->second;
}

} // namespace velto
