// Feeds any bytes to the reader of a bundle's localized strings file: no crash, no sanitizer report.
#include "Platform/Linux/LinuxBundles.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)velto::LinuxBundles::decodeStrings(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
