#pragma once
// The simulated Wi-Fi interface. Test thread only.

#include "Platform/WiFi.hpp"

#include <optional>

namespace velto {

class SimWiFi final : public WiFi {
public:
    std::optional<WiFiInterface> defaultInterface() const override { return interface; }
    // Runs the original system's network tool with the interface's name (SimToolRuns); none without one.
    void setPowered(bool on, ServiceCompletion completion) override;
    // None: a machine without Wi-Fi.
    std::optional<WiFiInterface> interface = WiFiInterface{"en0", true};
};

} // namespace velto
