#pragma once
// Whether this is a Wayland session. Its X server (XWayland) serves only the applications that run through
// it, so what an X client sees or sends there is not the desktop's. Any thread.

#include <cstdlib>
#include <cstring>

namespace velto::WaylandSession {

inline bool isRunning() {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return (type && std::strcmp(type, "wayland") == 0) || (display && *display);
}

} // namespace velto::WaylandSession
