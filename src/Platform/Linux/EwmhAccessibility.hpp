#pragma once
// Other applications' windows as elements, read from and acted on through the EWMH window manager, which
// needs no grant: an application element's "AXWindows" are the client windows its process owns, front to
// back; a window answers its title, role, subrole ("AXStandardWindow" for ordinary windows the taskbar
// shows, "AXDialog" for dialogs, "AXFloatingWindow" for the rest) and whether it is iconified, and is
// raised by switching to its desktop and asking for it to be the active window. Everything else an
// application element is asked (its menu bar) goes to the menu service given, when there is one, which it
// owns. Elements may be used from any thread; owned by the platform (elements keep the connection alive).

#include "Platform/Accessibility.hpp"
#include "Platform/Linux/EwmhConnection.hpp"
#include "Platform/Linux/RaiseRequests.hpp"

#include <memory>

namespace velto {

class EwmhAccessibility final : public Accessibility {
public:
    // None without an EWMH window manager to ask.
    static std::unique_ptr<EwmhAccessibility> create(std::shared_ptr<RaiseRequests> raises,
                                                     std::unique_ptr<Accessibility> menus = nullptr,
                                                     const std::string& display = {});
    EwmhAccessibility(std::unique_ptr<EwmhConnection> connection, std::shared_ptr<RaiseRequests> raises,
                      std::unique_ptr<Accessibility> menus);

    // Windows need no grant here; whether menus can be read is the menu service's own question, answered
    // when the menu bar is asked for, so turning AT-SPI off never empties the windows.
    bool isProcessTrusted() const override { return true; }
    bool requestTrust() override { return true; }
    AXElement applicationElement(int processIdentifier) override;

private:
    std::shared_ptr<EwmhConnection> x_;
    std::shared_ptr<RaiseRequests> raises_;
    std::unique_ptr<Accessibility> menus_;
};

} // namespace velto
