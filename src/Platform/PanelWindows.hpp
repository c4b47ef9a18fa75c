#pragma once
// Makes floating panel windows. Main thread only; owned by the platform.

#include "Platform/PanelWindow.hpp"

#include <memory>

namespace velto {

class PanelWindows {
public:
    struct Style {
        // Before any content lays it out.
        Size contentSize{660, 64};
        // The launcher's panel takes the keyboard; an overlay never does.
        bool canBecomeKey = true;
        // Above ordinary windows, at the pop-up menu level.
        int level = 101;
        unsigned collectionBehaviour = ManagedWindow::canJoinAllSpaces | ManagedWindow::stationary |
                                       ManagedWindow::ignoresCycle | ManagedWindow::fullScreenAuxiliary;
    };

    virtual ~PanelWindows() = default;
    // A new panel, ordered out, with no content.
    virtual std::shared_ptr<PanelWindow> makePanel(const Style& style) = 0;
};

} // namespace velto
