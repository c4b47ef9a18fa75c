#pragma once
// The keyboard layout an X server has in force, read through XKB: what each key types, the name of a key
// that types nothing, and the Caps Lock lock. Follows the server's changes of layout and map. Main thread;
// owned by the platform.

#include "Platform/KeyboardLayout.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct xcb_connection_t;

namespace velto {

class X11Keymap;

class X11KeyboardLayout final : public KeyboardLayout {
public:
    // None without an X server offering XKB.
    static std::unique_ptr<X11KeyboardLayout> connect();
    ~X11KeyboardLayout() override;
    X11KeyboardLayout(const X11KeyboardLayout&) = delete;
    X11KeyboardLayout& operator=(const X11KeyboardLayout&) = delete;

    std::optional<std::string> characters(std::uint16_t keyCode) const override;
    bool isCapsLockOn() const override;
    std::optional<std::string> keyCapName(std::uint16_t keyCode) const override;

private:
    X11KeyboardLayout(xcb_connection_t* connection, std::unique_ptr<X11Keymap> keymap);
    // Takes in the changes the server announced since the last question.
    void catchUp() const;
    std::optional<std::uint32_t> xKeyCode(std::uint16_t keyCode) const;
    xcb_connection_t* connection_;
    std::unique_ptr<X11Keymap> keymap_;
};

} // namespace velto
