#include "Platform/Platform.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace velto {

namespace {
std::atomic<Platform*> installed{nullptr};
}

void Platform::install(Platform* platform) {
    installed.store(platform);
}

Platform& platform() {
    Platform* p = installed.load();
    if (!p) {
        std::fputs("velto: no platform installed\n", stderr);
        std::abort();
    }
    return *p;
}

bool hasPlatform() {
    return installed.load() != nullptr;
}

} // namespace velto
