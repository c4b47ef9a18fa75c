#pragma once
// The displays off through the X server's DPMS extension. Unavailable without an X server (a Wayland
// session without X, no display) or on one without DPMS (Xvfb). Each request opens its own short
// connection, so nothing is held while the displays are on. Main thread only.

#include "Platform/Linux/DisplayPower.hpp"

namespace velto {

class XcbDisplayPower final : public DisplayPower {
public:
    ServiceOutcome turnOff() override;
};

} // namespace velto
