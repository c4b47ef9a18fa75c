#pragma once
// JSON coding over nlohmann-json, without exceptions escaping: parsing gives none for bad input, dumping
// never fails on invalid UTF-8 (it is replaced).

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace velto::Json {

using Value = nlohmann::json;

std::optional<Value> parse(std::string_view text);
// Compact text; invalid UTF-8 in strings is replaced by U+FFFD.
std::string dump(const Value& value);
std::string dumpPretty(const Value& value);

// Typed reads of an object member; none when absent or of another type.
std::optional<std::string> string(const Value& object, const char* key);
std::optional<double> number(const Value& object, const char* key);
std::optional<bool> boolean(const Value& object, const char* key);

} // namespace velto::Json
