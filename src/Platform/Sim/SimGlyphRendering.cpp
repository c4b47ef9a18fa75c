#include "Platform/Sim/SimGlyphRendering.hpp"

namespace velto {

bool SimGlyphRendering::rendersAsSingleGlyph(const std::string& text) const {
    return !multiGlyphTexts.count(text);
}

} // namespace velto
