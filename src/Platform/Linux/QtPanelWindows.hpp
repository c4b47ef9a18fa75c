#pragma once
// Makes panel windows of Qt widgets. Main thread only; owned by the platform, after the application object.

#include "Platform/Linux/X11Desktops.hpp"
#include "Platform/PanelWindows.hpp"

#include <memory>

namespace velto {

class QtPanelWindows final : public PanelWindows {
public:
    std::shared_ptr<PanelWindow> makePanel(const Style& style) override;

private:
    // Made on first use, once a graphical application object exists.
    std::unique_ptr<X11Desktops> desktops_;
};

} // namespace velto
