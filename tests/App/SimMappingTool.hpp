#pragma once
// The keyboard system's key mappings as the remap tests look at them: what is in force and every write.

#include "Hotkey/HyperKey.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <algorithm>
#include <vector>

namespace velto {

struct MappingTool {
    SimKeyRemapping* remapping = nullptr;

    void install(SimPlatform& sim) { remapping = &sim.keyRemapping(); }
    std::vector<HyperKey::Mapping>& mappings() { return remapping->current; }
    const std::vector<std::vector<HyperKey::Mapping>>& writes() const { return remapping->writes; }

    bool remapInstalled() const {
        const auto& m = remapping->current;
        return std::find(m.begin(), m.end(), HyperKey::Mapping{HyperKey::capsLock, HyperKey::f18}) != m.end();
    }
};

} // namespace velto
