// Feeds any bytes to the property-list decoder (bundle information files, the defaults files).
#include "Platform/Linux/PropertyListCoding.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)velto::PropertyListCoding::decode(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
