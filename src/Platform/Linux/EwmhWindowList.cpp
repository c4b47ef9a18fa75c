#include "Platform/Linux/EwmhWindowList.hpp"

namespace velto {

std::unique_ptr<EwmhWindowList> EwmhWindowList::create(const std::string& display) {
    auto connection = EwmhConnection::open(display);
    return connection ? std::make_unique<EwmhWindowList>(std::move(connection)) : nullptr;
}

int EwmhWindowList::layer(X11WindowType type) {
    switch (type) {
    case X11WindowType::normal:
    case X11WindowType::dialog:
        return 0;
    case X11WindowType::utility:
        return 3;
    case X11WindowType::dock:
        return 20;
    case X11WindowType::desktop:
        return desktopLayer;
    case X11WindowType::other:
        break;
    }
    return 101;
}

std::optional<std::vector<WindowInfo>> EwmhWindowList::onScreenWindows(bool excludeDesktopElements) const {
    const auto desktop = x_->currentDesktop();
    std::vector<WindowInfo> list;
    for (const auto& window : x_->describe(x_->stackingFrontToBack())) {
        const bool onThisDesktop = !window.desktop || !desktop || *window.desktop == *desktop ||
                                   *window.desktop == EwmhConnection::allDesktops;
        if (window.hidden || !onThisDesktop) {
            continue;
        }
        if (excludeDesktopElements && window.type == X11WindowType::desktop) {
            continue;
        }
        WindowInfo info;
        info.number = window.id;
        info.layer = layer(window.type);
        if (window.pid > 0) {
            info.ownerProcessIdentifier = window.pid;
        }
        if (!window.className.empty()) {
            info.ownerName = window.className;
        }
        info.name = window.title;
        info.bounds = window.bounds;
        list.push_back(std::move(info));
    }
    return list;
}

} // namespace velto
