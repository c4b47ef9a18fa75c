#pragma once
// A private temporary folder for the fuzz targets that read files, made once per process.

#include <cstdlib>
#include <string>

namespace velto::fuzz {

inline const std::string& folder() {
    static const std::string path = [] {
        char pattern[] = "/tmp/velto-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return path;
}

} // namespace velto::fuzz
