#include "Platform/Sim/SimKeyboardLayout.hpp"

namespace velto {

std::optional<std::string> SimKeyboardLayout::characters(std::uint16_t keyCode) const {
    if (!keys.empty()) {
        auto it = keys.find(keyCode);
        if (it == keys.end()) {
            return std::nullopt;
        }
        return it->second;
    }
    return usCharacters(keyCode);
}

} // namespace velto
