#include "Platform/Sim/SimApplication.hpp"

namespace velto {

std::optional<std::string> SimApplication::infoValue(const std::string& key) const {
    auto it = info.find(key);
    if (it == info.end()) {
        return std::nullopt;
    }
    return it->second;
}

} // namespace velto
