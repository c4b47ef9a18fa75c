#pragma once
// Font questions about text. Main thread only.

#include <string>

namespace velto {

class GlyphRendering {
public:
    virtual ~GlyphRendering() = default;
    // Whether the system font draws the text as a single glyph (a flag sequence it knows).
    virtual bool rendersAsSingleGlyph(const std::string& text) const = 0;
};

} // namespace velto
