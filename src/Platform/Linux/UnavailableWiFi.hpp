#pragma once
// The stand-in Wi-Fi service: no interface. Main thread; owned by the platform.

#include "Platform/WiFi.hpp"

#include <optional>

namespace velto {

class UnavailableWiFi final : public WiFi {
public:
    std::optional<WiFiInterface> defaultInterface() const override { return std::nullopt; }
};

} // namespace velto
