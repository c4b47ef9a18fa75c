#include "Launcher/FrameText.hpp"

#include <fmt/format.h>

namespace velto::FrameText {

namespace {

std::string number(double value) {
    auto text = fmt::format("{}", value);
    if (text.find_first_of(".eEn") == std::string::npos) {
        text += ".0";
    }
    return text;
}

} // namespace

std::string rect(const Rect& frame) {
    return fmt::format("({}, {}, {}, {})", number(frame.minX()), number(frame.minY()), number(frame.width()),
                       number(frame.height()));
}

std::string list(const std::vector<Rect>& frames) {
    std::string text = "[";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        text += (i ? ", " : "") + rect(frames[i]);
    }
    return text + "]";
}

} // namespace velto::FrameText
