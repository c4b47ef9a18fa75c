#pragma once
// The Wi-Fi interface's power. Main thread only.

#include <optional>

namespace velto {

class WiFi {
public:
    virtual ~WiFi() = default;
    // None when there is no Wi-Fi interface.
    virtual std::optional<bool> isPoweredOn() const = 0;
    virtual bool setPower(bool on) = 0;
};

} // namespace velto
