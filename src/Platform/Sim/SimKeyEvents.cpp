#include "Platform/Sim/SimKeyEvents.hpp"

namespace velto {

bool SimKeyEvents::postKey(std::uint16_t keyCode, bool keyDown, std::uint64_t flags) {
    if (!available) {
        return false;
    }
    posted.push_back({keyCode, keyDown, flags});
    return true;
}

} // namespace velto
