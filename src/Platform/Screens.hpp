#pragma once
// Screens and the pointer. Main thread only.

#include "Platform/Geometry.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velto {

struct Screen {
    std::uint32_t identifier = 0;
    std::string name;
    Rect frame;
    Rect visibleFrame; // without the menu bar and dock
    double backingScaleFactor = 1;
    bool operator==(const Screen&) const = default;
};

class Screens {
public:
    virtual ~Screens() = default;
    // The primary screen first; empty when there is no display.
    virtual std::vector<Screen> screens() const = 0;
    // The screen with the key window, else the primary one.
    virtual std::optional<Screen> mainScreen() const = 0;
    virtual Point mouseLocation() const = 0;
    // The screen whose frame holds the point.
    std::optional<Screen> screenContaining(Point p) const;
};

} // namespace velto
