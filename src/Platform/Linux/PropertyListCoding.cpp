#include "Platform/Linux/PropertyListCoding.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <variant>

#include <plist/plist.h>

namespace velto::PropertyListCoding {

namespace {

// Seconds from 1970 to 2001, the property list's own origin.
constexpr double referenceOffset = 978307200.0;
constexpr int maximumDepth = 256;

struct PlistFree {
    void operator()(void* node) const { plist_free(node); }
};
using Plist = std::unique_ptr<void, PlistFree>;

std::optional<PropertyValue> fromNode(plist_t node, int depth) {
    if (!node || depth > maximumDepth) {
        return std::nullopt;
    }
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return PropertyValue(b != 0);
    }
    case PLIST_UINT: {
        // The library keeps every integer as 64 unsigned bits; negative numbers come back in two's
        // complement.
        std::uint64_t u = 0;
        plist_get_uint_val(node, &u);
        return PropertyValue(static_cast<std::int64_t>(u));
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return PropertyValue(d);
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        std::uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        return PropertyValue(text ? std::string(text, static_cast<std::size_t>(length)) : std::string());
    }
    case PLIST_DATA: {
        std::uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        PropertyData data;
        if (bytes && length > 0) {
            auto* begin = reinterpret_cast<const std::uint8_t*>(bytes);
            data.bytes.assign(begin, begin + length);
        }
        return PropertyValue(std::move(data));
    }
    case PLIST_DATE: {
        std::int32_t sec = 0;
        std::int32_t usec = 0;
        plist_get_date_val(node, &sec, &usec);
        return PropertyValue(
            PropertyDate{static_cast<double>(sec) + static_cast<double>(usec) / 1e6 + referenceOffset});
    }
    case PLIST_ARRAY: {
        PropertyArray array;
        std::uint32_t count = plist_array_get_size(node);
        array.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            if (auto element = fromNode(plist_array_get_item(node, i), depth + 1)) {
                array.push_back(std::move(*element));
            }
        }
        return PropertyValue(std::move(array));
    }
    case PLIST_DICT: {
        PropertyDictionary dictionary;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        if (!iter) {
            return PropertyValue(std::move(dictionary));
        }
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iter, &key, &item);
            if (!item) {
                std::free(key);
                break;
            }
            if (key) {
                if (auto value = fromNode(item, depth + 1)) {
                    dictionary.insert_or_assign(std::string(key), std::move(*value));
                }
                std::free(key);
            }
        }
        std::free(iter);
        return PropertyValue(std::move(dictionary));
    }
    case PLIST_UID:
    case PLIST_NONE:
        break;
    }
    return std::nullopt;
}

plist_t newDate(double secondsSince1970) {
    double relative = secondsSince1970 - referenceOffset;
    if (!std::isfinite(relative)) {
        relative = 0;
    }
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    relative = std::clamp(relative, low, high);
    double whole = std::floor(relative);
    auto usec = static_cast<std::int32_t>(std::lround((relative - whole) * 1e6));
    auto sec = static_cast<std::int32_t>(whole);
    if (usec >= 1'000'000) {
        usec = 0;
        if (sec < std::numeric_limits<std::int32_t>::max()) {
            ++sec;
        }
    }
    return plist_new_date(sec, usec);
}

plist_t toNode(const PropertyValue& value) {
    struct Visitor {
        plist_t operator()(bool b) const { return plist_new_bool(b ? 1 : 0); }
        plist_t operator()(std::int64_t i) const { return plist_new_uint(static_cast<std::uint64_t>(i)); }
        plist_t operator()(double d) const { return plist_new_real(d); }
        plist_t operator()(const std::string& s) const { return plist_new_string(s.c_str()); }
        plist_t operator()(const PropertyData& d) const {
            return plist_new_data(reinterpret_cast<const char*>(d.bytes.data()), d.bytes.size());
        }
        plist_t operator()(const PropertyDate& d) const { return newDate(d.secondsSince1970); }
        plist_t operator()(const PropertyArray& a) const {
            plist_t array = plist_new_array();
            for (const auto& element : a) {
                plist_array_append_item(array, toNode(element));
            }
            return array;
        }
        plist_t operator()(const PropertyDictionary& d) const {
            plist_t dict = plist_new_dict();
            for (const auto& [key, element] : d) {
                plist_dict_set_item(dict, key.c_str(), toNode(element));
            }
            return dict;
        }
    };
    return std::visit(Visitor{}, value.value);
}

} // namespace

std::optional<PropertyValue> decode(const std::string& bytes) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
    Plist owner(root);
    if (!root) {
        return std::nullopt;
    }
    return fromNode(root, 0);
}

std::optional<std::string> encodeXML(const PropertyValue& value) {
    Plist root(toNode(value));
    if (!root) {
        return std::nullopt;
    }
    char* xml = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    if (!xml) {
        return std::nullopt;
    }
    std::string text(xml, length);
    plist_to_xml_free(xml);
    return text;
}

} // namespace velto::PropertyListCoding
