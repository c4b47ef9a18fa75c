// Feeds any bytes to the application source as a bundle's information and localized dictionaries (one
// property list for both): no crash, no sanitizer report.
#include "Index/AppIndexer.hpp"
#include "Platform/Linux/PropertyListCoding.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto value = velto::PropertyListCoding::decode(std::string(reinterpret_cast<const char*>(data), size));
    if (!value || !value->isDictionary()) {
        return 0;
    }
    static velto::SimPlatform sim;
    const std::string path = "/Applications/Fuzzed.app";
    sim.bundles().setInfoDictionary(path, *value->asDictionary());
    sim.bundles().setLocalizedInfoDictionary(path, *value->asDictionary());
    (void)velto::AppIndexer::describe(path);
    (void)velto::AppIndexer::describe("/System/Applications/Fuzzed.app");
    return 0;
}
