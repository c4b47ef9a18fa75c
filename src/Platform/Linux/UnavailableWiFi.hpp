#pragma once
// The stand-in Wi-Fi service: no interface. Main thread; owned by the platform.

#include "Platform/Platform.hpp"
#include "Platform/WiFi.hpp"

#include <optional>

namespace velto {

class UnavailableWiFi final : public WiFi {
public:
    std::optional<WiFiInterface> defaultInterface() const override { return std::nullopt; }
    void setPowered(bool, ServiceCompletion completion) override {
        answerLater(platform().executor(), ServiceOutcome::unavailable, std::move(completion));
    }
};

} // namespace velto
