// Feeds any bytes to the locale's time-zone sources: the first line becomes the target of the local-time
// link, the rest the zone file. No crash, no sanitizer report.
#include "FuzzFolder.hpp"
#include "Platform/Linux/LinuxLocale.hpp"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool cleared = [] { return ::unsetenv("TZ") == 0; }();
    (void)cleared;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto lineEnd = bytes.find('\n');
    const std::string link = bytes.substr(0, lineEnd);
    const std::string zone = lineEnd == std::string::npos ? std::string() : bytes.substr(lineEnd + 1);
    const std::string localtime = velto::fuzz::folder() + "/localtime";
    const std::string timezone = velto::fuzz::folder() + "/timezone";
    ::unlink(localtime.c_str());
    if (link.find('\0') == std::string::npos) {
        [[maybe_unused]] int linked = ::symlink(link.c_str(), localtime.c_str());
    }
    std::ofstream(timezone, std::ios::binary | std::ios::trunc) << zone;
    velto::LinuxLocale locale(localtime, timezone);
    (void)locale.timeZoneIdentifier();
    velto::LinuxLocale withoutLink(velto::fuzz::folder() + "/missing", timezone);
    (void)withoutLink.timeZoneIdentifier();
    return 0;
}
