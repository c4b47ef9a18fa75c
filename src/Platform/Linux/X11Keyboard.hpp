#pragma once
// The X server's keyboard as Velto changes it: the Caps Lock key's place in the keymap (its symbols and
// its membership of the Lock modifier), which is where the Caps Lock to F18 remap lives on X11, and the
// Caps Lock lock state through XKB. Only the Caps Lock key is ever read or written; every other key's
// mapping is the desktop's. The change stays in the server after Velto ends, which is why its ownership is
// recorded and an orphan undone at the next start. Main thread; owned by the platform.

#include "Platform/KeyRemapping.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace velto {

class X11Keyboard final : public KeyRemapping {
public:
    // Caps Lock on X servers with evdev key codes (every current one): the kernel's code plus 8.
    static constexpr std::uint8_t capsLockKeycode = 66;
    // Where an X symbol without a keyboard usage of its own is named: this page, plus the symbol.
    static constexpr std::int64_t keysymPage = 0xFF00000000;

    // None without an X display; the display's name, or $DISPLAY when empty.
    static std::unique_ptr<X11Keyboard> connect(const std::string& display = {});
    ~X11Keyboard() override;
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    std::optional<std::vector<KeyMapping>> mappings() override;
    bool setMappings(const std::vector<KeyMapping>& mappings) override;

    bool hasXTest() const;
    // Locks or unlocks Caps Lock; false when XKB is missing or refused.
    bool setCapsLockState(bool on);
    // Whether Caps Lock is locked; none when XKB cannot say.
    std::optional<bool> capsLockState();
    // Whether the Caps Lock key is one of the Lock modifier's keys.
    std::optional<bool> capsLockIsLockModifier();

private:
    explicit X11Keyboard(xcb_connection_t* connection) : connection_(connection) {}
    bool useXkb();
    bool setLockModifier(bool member);
    xcb_connection_t* connection_;
    std::optional<bool> xkb_;
};

} // namespace velto
