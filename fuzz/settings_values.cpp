// Feeds any bytes to the settings as the stored defaults: a property list whose dictionary becomes the
// domain, then every setting is read (enums, numbers, lists) and one written back. No crash, no sanitizer
// report.
#include "Model/VeltoSettings.hpp"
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
    // One platform for the process: making one per input would be most of the work.
    static velto::SimPlatform sim;
    auto& defaults = sim.userDefaults();
    for (const auto& [key, stored] : *value->asDictionary()) {
        defaults.set(key, stored);
        (void)defaults.boolean(key);
        (void)defaults.integer(key);
        (void)defaults.real(key);
        (void)defaults.string(key);
    }
    velto::VeltoSettings settings(defaults);
    (void)settings.searchDirectories();
    settings.fontSize.set(settings.fontSize() + 1);
    for (const auto& [key, stored] : *value->asDictionary()) {
        defaults.remove(key);
    }
    defaults.remove("fontSize");
    return 0;
}
