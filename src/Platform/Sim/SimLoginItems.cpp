#include "Platform/Sim/SimLoginItems.hpp"

namespace velto {

std::optional<std::string> SimLoginItems::registerItem() {
    ++registrations;
    if (failure) {
        return failure;
    }
    statusValue = LoginItemStatus::enabled;
    return std::nullopt;
}

std::optional<std::string> SimLoginItems::unregisterItem() {
    ++unregistrations;
    if (failure) {
        return failure;
    }
    statusValue = LoginItemStatus::notRegistered;
    return std::nullopt;
}

} // namespace velto
