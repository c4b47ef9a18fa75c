#pragma once
// The key-mapping tool, simulated: it lists what was last written, in the tool's own listing form, and
// records every write.

#include "Base/Json.hpp"
#include "Hotkey/HyperKey.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace velto {

struct MappingTool {
    std::vector<HyperKey::Mapping> mappings;
    std::vector<std::string> writes;

    void install(SimPlatform& sim) {
        sim.processes().setHandler(HyperKey::tool, [this](const ProcessRequest& request) {
            ProcessResult r;
            r.started = true;
            r.status = 0;
            if (request.arguments.at(1) == "--get") {
                std::string text = "(\n";
                for (const auto& m : mappings) {
                    text += "{\nHIDKeyboardModifierMappingSrc = " + std::to_string(m.source) +
                            ";\nHIDKeyboardModifierMappingDst = " + std::to_string(m.destination) + ";\n},\n";
                }
                r.standardOutput = text + ")";
            } else {
                writes.push_back(request.arguments.at(2));
                mappings.clear();
                auto json = Json::parse(request.arguments.at(2));
                for (const auto& entry : (*json)["UserKeyMapping"]) {
                    mappings.push_back({entry["HIDKeyboardModifierMappingSrc"].get<std::int64_t>(),
                                        entry["HIDKeyboardModifierMappingDst"].get<std::int64_t>()});
                }
            }
            return r;
        });
    }

    bool remapInstalled() const {
        return std::find(mappings.begin(), mappings.end(),
                         HyperKey::Mapping{HyperKey::capsLock, HyperKey::f18}) != mappings.end();
    }
};

} // namespace velto
