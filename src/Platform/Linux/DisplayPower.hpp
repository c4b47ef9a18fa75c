#pragma once
// Turning the displays off at once, behind a seam: the program uses X11's DPMS extension (XcbDisplayPower);
// tests put their own behind it. Main thread only.

#include "Platform/ServiceOutcome.hpp"

namespace velto {

class DisplayPower {
public:
    virtual ~DisplayPower() = default;
    // done, or unavailable where the display server has no display power control.
    virtual ServiceOutcome turnOff() = 0;
};

} // namespace velto
