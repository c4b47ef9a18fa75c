#pragma once
// The Wi-Fi interface the system uses by default. Main thread only. Switching its power is the network
// tool's job (the system actions run it), so this service only reads.

#include <optional>
#include <string>

namespace velto {

struct WiFiInterface {
    std::optional<std::string> name; // the interface's BSD name ("en0"); none when the system gives none
    bool powerOn = false;
    bool operator==(const WiFiInterface&) const = default;
};

class WiFi {
public:
    virtual ~WiFi() = default;
    // None when there is no Wi-Fi interface.
    virtual std::optional<WiFiInterface> defaultInterface() const = 0;

    // Whether the default interface's power is on; none without one.
    std::optional<bool> isPoweredOn() const {
        const auto interface = defaultInterface();
        return interface ? std::optional<bool>(interface->powerOn) : std::nullopt;
    }
};

} // namespace velto
