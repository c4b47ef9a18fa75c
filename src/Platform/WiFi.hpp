#pragma once
// The Wi-Fi interface the system uses by default, and its radio's power. Main thread only.
//
// The reads answer at once from a cache that the network service's change signals keep current, so they
// never wait on another process; the setter answers through its completion.

#include "Platform/ServiceOutcome.hpp"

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
    // Switches the default interface's radio on or off; the completion runs on the main thread, never
    // before the call returns.
    virtual void setPowered(bool on, ServiceCompletion completion) = 0;

    // Whether the default interface's power is on; none without one.
    std::optional<bool> isPoweredOn() const {
        const auto interface = defaultInterface();
        return interface ? std::optional<bool>(interface->powerOn) : std::nullopt;
    }
};

} // namespace velto
