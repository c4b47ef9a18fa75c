#pragma once
// Makes simulated panel windows and keeps every one it made, oldest first, so that a test can script and
// inspect them (a rebuild shows up as a second panel).

#include "Platform/PanelWindows.hpp"
#include "Platform/Sim/SimPanelWindow.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace velto {

class SimPanelWindows final : public PanelWindows {
public:
    std::shared_ptr<PanelWindow> makePanel(const Style& style) override;

    // The newest panel; null before the first.
    SimPanelWindow* last() const { return made.empty() ? nullptr : made.back().get(); }

    // Real panel windows to make in place of simulated ones (benchmarks that paint); not owned.
    PanelWindows* real = nullptr;
    // Called with each new panel before it is handed out, to script it.
    std::function<void(SimPanelWindow&)> onMake;
    std::vector<std::shared_ptr<SimPanelWindow>> made;
};

} // namespace velto
