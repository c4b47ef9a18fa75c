#pragma once
// One connection to the X server and its EWMH window manager: what the window manager publishes about the
// client windows (the lists, the active window, the desktops, each window's process, class, title, state,
// type and frame) and the requests a pager makes of it (activate, close, iconify, switch desktop). Reads
// and requests are thread-safe (the X library serialises them); watching runs on the main thread's Qt event
// loop and never blocks it. Owned by the service that made it.

#include "Platform/Geometry.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QSocketNotifier;

namespace velto {

enum class X11WindowType { normal, dialog, utility, desktop, dock, other };

// One client window as read at one moment.
struct X11Window {
    std::uint32_t id = 0;
    int pid = 0;                              // 0 when the window does not say
    std::string instanceName;                 // WM_CLASS, first part
    std::string className;                    // WM_CLASS, second part
    std::string title;                        // _NET_WM_NAME, else WM_NAME
    std::optional<std::string> applicationId; // _GTK_APPLICATION_ID or _KDE_NET_WM_DESKTOP_FILE
    std::optional<std::uint32_t> desktop;     // 0xFFFFFFFF: every desktop
    bool hidden = false;                      // iconified (_NET_WM_STATE_HIDDEN)
    bool skipsTaskbar = false;
    X11WindowType type = X11WindowType::normal;
    Rect bounds; // the frame in root coordinates, origin at the top left, y growing downward
};

class EwmhConnection final {
public:
    static constexpr std::uint32_t allDesktops = 0xFFFFFFFF;

    // What changed on the root window, reported by watch.
    enum class RootChange { clientList, activeWindow, currentDesktop };

    // A connection to this display (the environment's DISPLAY when empty); none when there is no X server,
    // in a Wayland session (whose X server sees only some of the windows), or when no EWMH window manager
    // runs.
    static std::unique_ptr<EwmhConnection> open(const std::string& display = {});
    ~EwmhConnection();
    EwmhConnection(const EwmhConnection&) = delete;
    EwmhConnection& operator=(const EwmhConnection&) = delete;

    std::vector<std::uint32_t> clientList() const;
    // Front to back (the window manager publishes it bottom to top).
    std::vector<std::uint32_t> stackingFrontToBack() const;
    std::optional<std::uint32_t> activeWindow() const;
    std::optional<std::uint32_t> currentDesktop() const;
    // The windows that still exist, in the given order; all properties asked for together.
    std::vector<X11Window> describe(const std::vector<std::uint32_t>& windows) const;

    // Requests as a pager; the window manager decides. Each answers whether the request was sent.
    bool activate(std::uint32_t window);
    bool close(std::uint32_t window);
    bool iconify(std::uint32_t window);
    bool switchToDesktop(std::uint32_t desktop);

    // Main thread: calls the handler on the Qt event loop for every change of the root's lists, active
    // window and current desktop, until the connection goes. One handler; a later call replaces it.
    void watch(std::function<void(RootChange)> handler);

private:
    struct State;
    explicit EwmhConnection(std::unique_ptr<State> state);
    void drainEvents();

    std::unique_ptr<State> state_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void(RootChange)> handler_;
};

} // namespace velto
