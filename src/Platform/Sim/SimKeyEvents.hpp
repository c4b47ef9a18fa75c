#pragma once
// Simulated synthetic key events: every posted key recorded. Test thread only.

#include "Platform/KeyEvents.hpp"

#include <cstdint>
#include <vector>

namespace velto {

class SimKeyEvents final : public KeyEvents {
public:
    struct Posted {
        std::uint16_t keyCode;
        bool keyDown;
        std::uint64_t flags;
        bool operator==(const Posted&) const = default;
    };
    bool isAvailable() const override { return available; }
    bool postKey(std::uint16_t keyCode, bool keyDown, std::uint64_t flags) override;
    bool available = true;
    std::vector<Posted> posted;
};

} // namespace velto
