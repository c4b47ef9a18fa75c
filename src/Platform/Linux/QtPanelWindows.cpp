#include "Platform/Linux/QtPanelWindows.hpp"

#include "Platform/Linux/QtPanelWindow.hpp"

namespace velto {

std::shared_ptr<PanelWindow> QtPanelWindows::makePanel(const Style& style) {
    if (!desktops_) {
        desktops_ = std::make_unique<X11Desktops>();
    }
    return std::make_shared<QtPanelWindow>(style, *desktops_);
}

} // namespace velto
