#pragma once
// One way of providing a platform service on this desktop, and the choice among several when the platform
// is made: the candidates are tried in order, the first the desktop supports is kept, and the choice is
// logged once. The last candidate of every service is its honest stand-in, which is always there. Main
// thread (where the platform is made).

#include "Platform/Logging.hpp"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velto {

template <class Interface> struct BackendCandidate {
    // What the log calls it: "EWMH", "AT-SPI", "unavailable".
    std::string name;
    // Null when this desktop lacks what the backend needs (no X server, no such D-Bus service...).
    std::function<std::unique_ptr<Interface>()> create;
};

namespace BackendChoice {
inline constexpr const char* logCategory = "platform";
// The line logged for a service: "window list: EWMH", or with the candidates the desktop lacked,
// "event tap: unavailable (not on this desktop: input devices, X11)".
std::string logLine(const std::string& service, const std::string& chosen,
                    const std::vector<std::string>& unavailable);
void logChoice(Logging& logging, const std::string& service, const std::string& chosen,
               const std::vector<std::string>& unavailable);
// No candidate, not even the stand-in: a fault in the factory, not the desktop.
[[noreturn]] void noBackend(Logging& logging, const std::string& service);
} // namespace BackendChoice

// The first candidate that is available, logged under the service's name.
template <class Interface>
std::unique_ptr<Interface> chooseBackend(Logging& logging, const std::string& service,
                                         const std::vector<BackendCandidate<Interface>>& candidates) {
    std::vector<std::string> unavailable;
    for (const auto& candidate : candidates) {
        if (auto backend = candidate.create()) {
            BackendChoice::logChoice(logging, service, candidate.name, unavailable);
            return backend;
        }
        unavailable.push_back(candidate.name);
    }
    BackendChoice::noBackend(logging, service);
}

} // namespace velto
