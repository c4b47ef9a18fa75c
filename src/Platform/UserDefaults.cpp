#include "Platform/UserDefaults.hpp"

#include "Base/NumberText.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>

namespace velto {

namespace {

// A text reads as true when, after leading spaces and a sign, it begins with Y, y, T, t or a non-zero digit
// (leading zeros skipped): "YES", "true", "1", "007".
bool textIsTrue(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    while (i < text.size() && text[i] == '0') {
        ++i;
    }
    if (i >= text.size()) {
        return false;
    }
    char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

double textToReal(const std::string& text) {
    const auto d = NumberText::leadingNumber(text);
    return d && std::isfinite(*d) ? *d : 0;
}

std::int64_t realToInteger(double d) {
    if (!std::isfinite(d)) {
        return 0;
    }
    if (d >= 9.2e18) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (d <= -9.2e18) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(d);
}

} // namespace

bool UserDefaults::boolean(const std::string& key) const {
    auto value = object(key);
    if (!value) {
        return false;
    }
    if (auto b = value->asBool()) {
        return *b;
    }
    if (auto i = value->asInteger()) {
        return *i != 0;
    }
    if (value->isReal()) {
        return *value->asReal() != 0;
    }
    if (auto* s = value->asString()) {
        return textIsTrue(*s);
    }
    return false;
}

std::int64_t UserDefaults::integer(const std::string& key) const {
    auto value = object(key);
    if (!value) {
        return 0;
    }
    if (auto b = value->asBool()) {
        return *b ? 1 : 0;
    }
    if (auto i = value->asInteger()) {
        return *i;
    }
    if (value->isReal()) {
        return realToInteger(*value->asReal());
    }
    if (auto* s = value->asString()) {
        return realToInteger(textToReal(*s));
    }
    return 0;
}

double UserDefaults::real(const std::string& key) const {
    auto value = object(key);
    if (!value) {
        return 0;
    }
    if (auto b = value->asBool()) {
        return *b ? 1 : 0;
    }
    if (value->isNumber()) {
        return *value->asReal();
    }
    if (auto* s = value->asString()) {
        return textToReal(*s);
    }
    return 0;
}

std::optional<std::string> UserDefaults::string(const std::string& key) const {
    auto value = object(key);
    if (!value) {
        return std::nullopt;
    }
    if (auto* s = value->asString()) {
        return *s;
    }
    if (auto i = value->asInteger()) {
        return std::to_string(*i);
    }
    if (value->isReal()) {
        return fmt::format("{}", *value->asReal());
    }
    if (auto b = value->asBool()) {
        return std::string(*b ? "1" : "0");
    }
    return std::nullopt;
}

std::optional<PropertyData> UserDefaults::data(const std::string& key) const {
    auto value = object(key);
    if (!value) {
        return std::nullopt;
    }
    if (auto* d = value->asData()) {
        return *d;
    }
    return std::nullopt;
}

} // namespace velto
