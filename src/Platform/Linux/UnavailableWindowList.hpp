#pragma once
// The stand-in window list: the windows cannot be listed. Main thread; owned by the platform.

#include "Platform/WindowList.hpp"

#include <optional>
#include <vector>

namespace velto {

class UnavailableWindowList final : public WindowList {
public:
    std::optional<std::vector<WindowInfo>> onScreenWindows(bool) const override { return std::nullopt; }
};

} // namespace velto
