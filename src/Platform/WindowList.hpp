#pragma once
// The window server's list of on-screen windows, front to back. Main thread or any runner.

#include "Platform/Geometry.hpp"

#include <optional>
#include <string>
#include <vector>

namespace velto {

struct WindowInfo {
    std::uint32_t number = 0;
    std::optional<int> layer; // 0: normal application windows
    std::optional<int> ownerProcessIdentifier;
    std::optional<std::string> ownerName;
    std::optional<std::string> name;
    Rect bounds;
    bool isOnScreen = true;
};

class WindowList {
public:
    virtual ~WindowList() = default;
    // None when the window server gives no list.
    virtual std::optional<std::vector<WindowInfo>> onScreenWindows(bool excludeDesktopElements) const = 0;
};

} // namespace velto
