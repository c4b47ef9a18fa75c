#pragma once
// The world's regions (countries and territories) by their two-letter ISO 3166 codes, and their names in a
// locale (ICU underneath). Thread-safe.

#include <optional>
#include <string>
#include <vector>

namespace velto::Regions {

// Every two-letter region code ICU knows ("AD", "AE", ...), in ICU's order.
std::vector<std::string> isoCodes();

// The region's name in the locale (ICU locale id such as "de" or "en_US"): "Deutschland" for "DE" in "de".
// None when the locale has no name for the code.
std::optional<std::string> displayName(const std::string& regionCode, const std::string& locale);

} // namespace velto::Regions
