#include "Platform/Sim/SimPasteboard.hpp"

namespace velto {

bool SimPasteboard::setString(const std::string& text) {
    if (failsWrites) {
        return false;
    }
    text_ = text;
    written.push_back(text);
    ++changes_;
    return true;
}

void SimPasteboard::setText(std::optional<std::string> text) {
    text_ = std::move(text);
    ++changes_;
}

} // namespace velto
