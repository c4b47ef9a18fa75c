#pragma once
// Simulated glyph rendering: the texts the test names draw as more than one glyph.
// Test thread only.

#include "Platform/GlyphRendering.hpp"

#include <set>
#include <string>

namespace velto {

class SimGlyphRendering final : public GlyphRendering {
public:
    bool rendersAsSingleGlyph(const std::string& text) const override;
    // Texts drawn as more than one glyph; everything else is one.
    std::set<std::string> multiGlyphTexts;
};

} // namespace velto
