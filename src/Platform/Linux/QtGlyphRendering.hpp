#pragma once
// Whether the installed fonts draw a text as one glyph, asked of Qt's text layout with the default font
// (and the fonts it falls back to): a flag sequence drawn as a flag is one glyph, one shown as two letters
// is two. Needs a graphical application object; without one every text counts as one glyph, as nothing can
// be asked. Main thread only; owned by the platform.

#include "Platform/GlyphRendering.hpp"

namespace velto {

class QtGlyphRendering final : public GlyphRendering {
public:
    bool rendersAsSingleGlyph(const std::string& text) const override;
};

} // namespace velto
