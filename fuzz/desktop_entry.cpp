// Feeds any bytes to the desktop entry reader and its command-line splitting: no crash, no sanitizer report.
#include "Platform/Linux/DesktopEntry.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto entry = velto::DesktopEntry::parse(bytes)) {
        (void)entry->localizedName(std::string_view("sr_RS.UTF-8@latin"));
        if (entry->exec) {
            (void)velto::DesktopEntry::splitExec(*entry->exec);
        }
    }
    (void)velto::DesktopEntry::splitExec(bytes);
    return 0;
}
