// Feeds any bytes to the usage store as its stored records (JSON data) and bindings (a property list),
// then asks it for boosts: no crash, no sanitizer report.
#include "Platform/Linux/PropertyListCoding.hpp"
#include "Platform/Sim/SimPlatform.hpp"
#include "Search/UsageStore.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One platform for the process: making one per input would be most of the work.
    static velto::SimPlatform sim;
    auto& defaults = sim.userDefaults();
    defaults.remove(velto::UsageStore::bindingsKey);
    defaults.set(velto::UsageStore::recordsKey,
                 velto::PropertyData{std::vector<std::uint8_t>(data, data + size)});
    if (auto bindings =
            velto::PropertyListCoding::decode(std::string(reinterpret_cast<const char*>(data), size))) {
        defaults.set(velto::UsageStore::bindingsKey, *bindings);
    }
    velto::UsageStore store(defaults);
    for (const auto& [id, record] : store.records()) {
        (void)store.boost(id, "a");
    }
    for (const auto& [query, id] : store.bindings()) {
        (void)store.boost(id, query);
    }
    store.record("app:fuzz", "fu");
    return 0;
}
