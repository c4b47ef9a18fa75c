#pragma once
// Synthetic key presses on an X server through XTest, as if typed on its keyboard. The program's Command is
// Control here, the key Linux applications take their shortcuts with, so a posted Command-V pastes; Option
// is Alt. Main thread; owned by the platform.

#include "Platform/KeyEvents.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct xcb_connection_t;

namespace velto {

class X11KeyEvents final : public KeyEvents {
public:
    // None without an X server offering XTest, and in a Wayland session, where it would type into the
    // applications running through XWayland alone.
    static std::unique_ptr<X11KeyEvents> connect();
    ~X11KeyEvents() override;
    X11KeyEvents(const X11KeyEvents&) = delete;
    X11KeyEvents& operator=(const X11KeyEvents&) = delete;

    bool isAvailable() const override { return true; }
    // A key-down presses the modifiers the flags ask for first; its key-up lets them go after the key.
    bool postKey(std::uint16_t keyCode, bool keyDown, std::uint64_t flags) override;

private:
    X11KeyEvents(xcb_connection_t* connection, std::uint32_t root);
    void fake(std::uint8_t type, std::uint8_t key);
    xcb_connection_t* connection_;
    std::uint32_t root_;
    // The modifier keys pressed with each key still down, to let go with it.
    std::map<std::uint16_t, std::vector<std::uint8_t>> modifiersHeld_;
};

} // namespace velto
