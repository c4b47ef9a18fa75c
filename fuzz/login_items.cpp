// Feeds any bytes to the login item as its autostart entry, and as an executable path to quote: no crash,
// no sanitizer report, and a quoted path reads back as that one argument.
#include "FuzzFolder.hpp"
#include "Platform/Linux/DesktopEntry.hpp"
#include "Platform/Linux/LinuxLoginItems.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string folder = velto::fuzz::folder();
    std::ofstream(folder + "/velto.desktop", std::ios::binary | std::ios::trunc) << bytes;
    velto::LinuxLoginItems items(folder, "/usr/bin/velto");
    (void)items.status();
    if (auto exec = velto::LinuxLoginItems::execValue(bytes)) {
        auto entry =
            velto::DesktopEntry::parse("[Desktop Entry]\nType=Application\nName=V\nExec=" + *exec + "\n");
        auto arguments = entry && entry->exec ? velto::DesktopEntry::splitExec(*entry->exec) : std::nullopt;
        if (!arguments || arguments->size() != 1 || arguments->front() != bytes) {
            std::abort();
        }
    }
    return 0;
}
