#pragma once
// One of the program's own top-level windows, as the window server sees it: visibility, key status, the
// virtual desktop ("Space") it is on, how it joins desktops, and its ordering. Main thread only; owned by
// whoever made it.

#include "Platform/Geometry.hpp"

#include <optional>

namespace velto {

class ManagedWindow {
public:
    // How the window joins virtual desktops; combined as flags.
    static constexpr unsigned canJoinAllSpaces = 1;
    static constexpr unsigned moveToActiveSpace = 2;
    static constexpr unsigned stationary = 16;
    static constexpr unsigned ignoresCycle = 64;
    static constexpr unsigned fullScreenAuxiliary = 256;

    virtual ~ManagedWindow() = default;

    // Ordered in (mapped), whatever covers it.
    virtual bool isVisible() const = 0;
    virtual bool isKeyWindow() const = 0;
    virtual Rect frame() const = 0;
    // On the desktop the user looks at (always so where there are no desktops).
    virtual bool isOnActiveSpace() const = 0;
    virtual unsigned collectionBehaviour() const = 0;
    virtual void setCollectionBehaviour(unsigned behaviour) = 0;

    // Orders the window in front and gives it the keyboard (when it can take it).
    virtual void makeKeyAndOrderFront() = 0;
    // Orders the window in front even while another application is active.
    virtual void orderFrontRegardless() = 0;
    virtual void orderOut() = 0;

    // The window server draws at least part of it.
    virtual bool isOcclusionVisible() const = 0;
    // The window server's own on-screen flag for the window; none when it has no answer for it.
    virtual std::optional<bool> windowListShowsOnScreen() const = 0;
};

} // namespace velto
