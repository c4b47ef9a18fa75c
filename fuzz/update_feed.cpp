// Feeds any bytes to the update-feed reader (an RSS document from the network): no crash, no sanitizer
// report, no runaway entity expansion.
#include "Support/AppcastNotes.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto releases = velto::AppcastNotes::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& release : releases) {
        if (release.version.empty()) {
            __builtin_trap(); // a release always has a version
        }
    }
    return 0;
}
