#pragma once
// Simulated screens (one 1920 x 1080 display unless the test says otherwise) and the mouse.
// Test thread only.

#include "Platform/Screens.hpp"

#include <optional>
#include <vector>

namespace velto {

class SimScreens final : public Screens {
public:
    SimScreens();
    std::vector<Screen> screens() const override { return screenList; }
    std::optional<Screen> mainScreen() const override;
    Point mouseLocation() const override { return mouse; }
    std::vector<Screen> screenList;
    Point mouse{960, 540};
};

} // namespace velto
