// Feeds any bytes to the instance registry as the names of the files in its folder (one per line): listing
// the instances must neither crash nor list a file that no live instance holds.
#include "FuzzFolder.hpp"
#include "Platform/Linux/InstanceRegistry.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = velto::fuzz::folder() + "/instances";
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    for (int files = 0; start <= bytes.size() && files < 16; ++files) {
        auto end = bytes.find('\n', start);
        const std::string name =
            bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? bytes.size() + 1 : end + 1;
        if (name.empty() || name.find('/') != std::string::npos || name.find('\0') != std::string::npos ||
            name == "." || name == ".." || name.size() > 200) {
            continue;
        }
        std::ofstream(folder + "/" + name) << name;
    }
    velto::InstanceRegistry registry(folder, "app.velto.Velto", "Velto");
    // Nothing registered and no live process holds these files.
    if (!registry.instances().empty()) {
        std::abort();
    }
    return 0;
}
