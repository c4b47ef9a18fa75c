#pragma once
// The simulated list of on-screen windows, set by the test. Test thread only.

#include "Platform/WindowList.hpp"

#include <optional>
#include <vector>

namespace velto {

class SimWindowList final : public WindowList {
public:
    std::optional<std::vector<WindowInfo>> onScreenWindows(bool) const override { return windows; }
    std::optional<std::vector<WindowInfo>> windows = std::vector<WindowInfo>{};
};

} // namespace velto
