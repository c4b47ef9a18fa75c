// Feeds any bytes to the query history as its stored list (a property list, or a plain text): no crash,
// no sanitizer report.
#include "Platform/Linux/PropertyListCoding.hpp"
#include "Platform/Sim/SimPlatform.hpp"
#include "Search/QueryHistory.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One platform for the process: making one per input would be most of the work.
    static velto::SimPlatform sim;
    auto& defaults = sim.userDefaults();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (auto stored = velto::PropertyListCoding::decode(bytes)) {
        defaults.set(velto::QueryHistory::historyKey, *stored);
    } else {
        defaults.set(velto::QueryHistory::historyKey, bytes);
    }
    velto::QueryHistory history(defaults);
    (void)history.entries();
    return 0;
}
