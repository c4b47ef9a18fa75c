#pragma once
// The on-screen windows as the EWMH window manager stacks them (_NET_CLIENT_LIST_STACKING), front to back:
// those on the current desktop (or on every desktop) that are not iconified, with their process, class,
// title and frame (root coordinates, origin at the top left, as the window server's own list gives them).
// The layer comes from the window type: 0 for ordinary windows and dialogs, 3 for utility windows, 20 for
// docks and panels, 101 for the rest; desktop windows sit below everything and are left out on request.
// Any thread; owned by the platform.

#include "Platform/Linux/EwmhConnection.hpp"
#include "Platform/WindowList.hpp"

#include <memory>

namespace velto {

class EwmhWindowList final : public WindowList {
public:
    static constexpr int desktopLayer = -2147483623;

    // None without an EWMH window manager to ask.
    static std::unique_ptr<EwmhWindowList> create(const std::string& display = {});
    explicit EwmhWindowList(std::unique_ptr<EwmhConnection> connection) : x_(std::move(connection)) {}

    std::optional<std::vector<WindowInfo>> onScreenWindows(bool excludeDesktopElements) const override;

    static int layer(X11WindowType type);

private:
    std::unique_ptr<EwmhConnection> x_;
};

} // namespace velto
