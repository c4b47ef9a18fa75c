#pragma once
// The stand-in for synthetic keys: none can be posted. Main thread; owned by the platform.

#include "Platform/KeyEvents.hpp"

#include <cstdint>

namespace velto {

class UnavailableKeyEvents final : public KeyEvents {
public:
    bool isAvailable() const override { return false; }
    bool postKey(std::uint16_t, bool, std::uint64_t) override { return false; }
};

} // namespace velto
