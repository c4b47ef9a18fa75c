#pragma once
// Frames in the log: "(x, y, width, height)" with every number written as a decimal ("25.0"), and lists
// of them in brackets. Any thread.

#include "Platform/Geometry.hpp"

#include <string>
#include <vector>

namespace velto::FrameText {

std::string rect(const Rect& frame);
std::string list(const std::vector<Rect>& frames);

} // namespace velto::FrameText
