#pragma once
// A floating panel: a borderless window above ordinary ones, out of the task bar and the window cycle,
// that shows without activating the application. Its size follows the hosted content. Main thread only;
// made by PanelWindows and shared by its controller and the pending checks that look at it.

#include "Platform/ManagedWindow.hpp"
#include "Platform/PanelContent.hpp"

#include <functional>
#include <memory>

namespace velto {

class PanelWindow : public ManagedWindow {
public:
    virtual void setFrameOrigin(Point origin) = 0;
    virtual void setContentSize(Size size) = 0;
    // Brings pending layout of the content up to date (the frame may change, calling onDidResize).
    virtual void layoutIfNeeded() = 0;
    // The size the content asks for; none without content.
    virtual std::optional<Size> fittingSize() const = 0;

    // Hosts the content (none: hosts nothing). A content is hosted by one panel at a time.
    virtual void setContent(std::shared_ptr<PanelContent> content) = 0;
    virtual std::shared_ptr<PanelContent> content() const = 0;

    // The window's own notices, on the main thread: its frame changed size; it lost key status.
    std::function<void()> onDidResize;
    std::function<void()> onDidResignKey;
};

} // namespace velto
