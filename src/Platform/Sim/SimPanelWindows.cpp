#include "Platform/Sim/SimPanelWindows.hpp"

namespace velto {

std::shared_ptr<PanelWindow> SimPanelWindows::makePanel(const Style& style) {
    if (real) {
        return real->makePanel(style);
    }
    auto panel = std::make_shared<SimPanelWindow>(style);
    if (onMake) {
        onMake(*panel);
    }
    made.push_back(panel);
    return panel;
}

} // namespace velto
