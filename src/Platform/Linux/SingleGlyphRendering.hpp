#pragma once
// The stand-in glyph rendering. Any thread; owned by the platform.

#include "Platform/GlyphRendering.hpp"

#include <string>

namespace velto {

// Every text counts as one glyph until text layout is asked of the views.
class SingleGlyphRendering final : public GlyphRendering {
public:
    bool rendersAsSingleGlyph(const std::string&) const override { return true; }
};

} // namespace velto
