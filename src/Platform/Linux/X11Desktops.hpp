#pragma once
// The window manager's virtual desktops and the input focus, read and requested through EWMH on the
// application's own X connection: whether a window is on the current desktop (or sticky, so on all),
// viewable, listed as a client, and where the keyboard focus is. With no X connection (offscreen, Wayland)
// there are no desktops: every window is on the active one. With no window manager the same holds.
// Main thread only; owned by the panel windows that use it.

#include <cstdint>
#include <memory>
#include <optional>

namespace velto {

class X11Desktops final {
public:
    using Window = std::uint32_t;

    X11Desktops();
    ~X11Desktops();
    X11Desktops(const X11Desktops&) = delete;
    X11Desktops& operator=(const X11Desktops&) = delete;

    bool isAvailable() const;

    // On the current desktop, or sticky; true without a window manager that keeps desktops.
    bool isOnCurrentDesktop(Window window) const;
    // Mapped and viewable (every ancestor mapped).
    bool isViewable(Window window) const;
    // In the window manager's client list, on the current desktop (or sticky) and not hidden; none
    // without a window manager that keeps a client list.
    std::optional<bool> isListedOnScreen(Window window) const;

    // Adds or removes the sticky state (on all desktops), on a mapped or unmapped window.
    void setSticky(Window window, bool sticky);
    // Keeps the window out of the task bar and the pager (and so the window cycle), or lets it in.
    void setOutOfWindowCycle(Window window, bool outside);
    // Asks the window manager to move the window to the current desktop.
    void moveToCurrentDesktop(Window window);

    // Asks a compositor that blurs for a blur behind the whole window; others ignore the request.
    void setBlurBehind(Window window, bool blur);

    // The window that has the keyboard (the window manager's active window where it keeps one); none when
    // the focus is on no client window.
    std::optional<Window> focusedWindow() const;
    // The window the X server sends key presses to; none when it is no window.
    std::optional<Window> inputFocus() const;
    // Gives the keyboard back to the window when it is still viewable.
    void focus(Window window);

private:
    void changeState(Window window, std::uint32_t state, bool on);

    struct State;
    std::unique_ptr<State> state_;
};

} // namespace velto
