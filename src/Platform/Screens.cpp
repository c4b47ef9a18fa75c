#include "Platform/Screens.hpp"

namespace velto {

std::optional<Screen> Screens::screenContaining(Point p) const {
    for (const auto& screen : screens()) {
        if (screen.frame.contains(p)) {
            return screen;
        }
    }
    return std::nullopt;
}

} // namespace velto
