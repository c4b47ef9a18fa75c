#pragma once
// The stand-in key mappings: unreadable, so nothing is ever written. Main thread; owned by the platform.

#include "Platform/KeyRemapping.hpp"

namespace velto {

class UnavailableKeyRemapping final : public KeyRemapping {
public:
    std::optional<std::vector<KeyMapping>> mappings() override { return std::nullopt; }
    bool setMappings(const std::vector<KeyMapping>&) override { return false; }
};

} // namespace velto
