#pragma once
// The simulated key mappings: what was last written, readable or not as the test says, every write
// recorded. Test thread only.

#include "Platform/KeyRemapping.hpp"

#include <optional>
#include <vector>

namespace velto {

class SimKeyRemapping final : public KeyRemapping {
public:
    std::optional<std::vector<KeyMapping>> mappings() override {
        ++reads;
        if (!readable) {
            return std::nullopt;
        }
        return current;
    }
    bool setMappings(const std::vector<KeyMapping>& mappings) override {
        writes.push_back(mappings);
        if (refusesWrites) {
            return false;
        }
        current = mappings;
        return true;
    }

    std::vector<KeyMapping> current;
    bool readable = true;
    bool refusesWrites = false;
    int reads = 0;
    std::vector<std::vector<KeyMapping>> writes;
};

} // namespace velto
