#pragma once
// The simulated Wi-Fi interface. Test thread only.

#include "Platform/WiFi.hpp"

#include <optional>

namespace velto {

class SimWiFi final : public WiFi {
public:
    std::optional<WiFiInterface> defaultInterface() const override { return interface; }
    // None: a machine without Wi-Fi.
    std::optional<WiFiInterface> interface = WiFiInterface{"en0", true};
};

} // namespace velto
