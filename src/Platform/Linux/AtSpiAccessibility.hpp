#pragma once
// Other applications' menu bars through AT-SPI2, the desktop's accessibility service: the accessibility
// bus is the one org.a11y.Bus names on the session bus; an application is the registry's child whose
// connection belongs to the process, and its menu bar the first element of that role found in its windows,
// the active window first. The elements are shaped as the menu source reads them: the menu bar's children
// are its menus behind one stand-in for the leftmost menu (the one the source skips as the system's own,
// which Linux does not have); a menu or menu item with a submenu has that one menu as its child (GTK's
// menus, which hold their items themselves, get a stand-in menu in between); a menu item answers its name,
// whether it is enabled, its key binding as a character and modifier bits, and is pressed by its first
// action.
//
// Bounded against applications that are slow or hostile: every message waits at most the application
// element's messaging time-out (finding the menu bar takes at most that in all), the search for the menu
// bar visits a limited number of elements, and no element's list of children is taken beyond a limit.
// Without an accessibility bus (AT-SPI turned off) or an application that exposes no menu bar there is
// nothing to read, and the menu source stays empty. Elements may be used from any thread; they block their
// thread for their messages, so they belong on the runners, never on the main thread. Owned by the
// platform (elements keep the connection alive).

#include "Platform/Accessibility.hpp"

#include <memory>
#include <string>

namespace velto {

class AtSpiAccessibility final : public Accessibility {
public:
    // The elements of the tree each search of a menu bar reads at most, and the children of one element
    // taken at most.
    static constexpr int maximumSearchedElements = 400;
    static constexpr int maximumSearchDepth = 8;
    static constexpr int maximumChildren = 4096;

    // sessionBusAddress: the session bus to ask for the accessibility bus; the environment's when empty.
    explicit AtSpiAccessibility(std::string sessionBusAddress = {});
    ~AtSpiAccessibility() override;
    AtSpiAccessibility(const AtSpiAccessibility&) = delete;
    AtSpiAccessibility& operator=(const AtSpiAccessibility&) = delete;

    // Whether the accessibility bus answers: reading menus needs no grant, only AT-SPI turned on. Asks the
    // session bus when not connected yet, waiting at most a second; call it off the main thread.
    bool isProcessTrusted() const override;
    bool requestTrust() override { return isProcessTrusted(); }
    // Reaching the bus is left to the element's first message, so this never blocks.
    AXElement applicationElement(int processIdentifier) override;

    struct Bus;

private:
    std::shared_ptr<Bus> bus_;
};

} // namespace velto
