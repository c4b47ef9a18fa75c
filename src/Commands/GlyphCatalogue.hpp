#pragma once
// The glyphs that are hard to reach on a keyboard, as launch items: emoji, flags and the symbols drawn on
// keys. Running one pastes it into the application the user came from. Emoji properties, character names and
// region names come from the Unicode data; whether a flag draws as one picture is the platform's answer.
//
// Main thread only. The catalogue is built on first use for the user's locale and kept for the life of the
// process.

#include "Model/LaunchItem.hpp"
#include "Search/UsageStore.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace velto::GlyphCatalogue {

// How many glyphs a browse lists.
inline constexpr std::size_t browseLimit = 60;

// The catalogue for the user's current locale: the emoji, then the flags, then the key symbols.
const std::vector<LaunchItem>& items();

// The same catalogue built anew for a locale (an ICU locale identifier), asking the platform about every
// flag.
std::vector<LaunchItem> build(const std::string& localeIdentifier);

// The first 60 glyphs of the catalogue, the highest usage boost (for the empty query) first, equal boosts
// in catalogue order: learned glyphs come first, the rest from the first faces on.
std::vector<SearchResult> browsable(const UsageStore& usage);

} // namespace velto::GlyphCatalogue
