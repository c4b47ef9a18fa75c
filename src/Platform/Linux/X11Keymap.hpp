#pragma once
// The X server's current keyboard map, read through XKB for one connection: what each key types and what
// its key symbol is called, in the group (layout) in force. The owner tells it when the server announced a
// new map. Main thread; owned by the X11 backend that made its connection.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct xcb_connection_t;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace velto {

class X11Keymap final {
public:
    // None when the server has no XKB; the connection must outlive the keymap.
    static std::unique_ptr<X11Keymap> create(xcb_connection_t* connection);
    ~X11Keymap();
    X11Keymap(const X11Keymap&) = delete;
    X11Keymap& operator=(const X11Keymap&) = delete;

    // The first event code of XKB on this connection.
    std::uint8_t firstEvent() const { return firstEvent_; }
    std::int32_t deviceId() const { return deviceId_; }

    // Reads the map and the state again; keeps the old ones when that fails.
    void reload();
    // Follows a state change the server announced.
    void updateState(std::uint32_t baseMods, std::uint32_t latchedMods, std::uint32_t lockedMods,
                     std::int32_t baseGroup, std::int32_t latchedGroup, std::int32_t lockedGroup);

    // The text the key types with no modifier held (the first of its levels that types anything, so the
    // keypad keys give their digits); none when it types nothing printable.
    std::optional<std::string> characters(std::uint32_t xKeyCode) const;
    // The name of the key's first key symbol ("Insert", "Menu", "XF86AudioMute"); none for an unused key.
    std::optional<std::string> keySymbolName(std::uint32_t xKeyCode) const;
    bool isCapsLockOn() const;

private:
    X11Keymap() = default;
    std::uint32_t group(std::uint32_t xKeyCode) const;
    xcb_connection_t* connection_ = nullptr;
    std::int32_t deviceId_ = -1;
    std::uint8_t firstEvent_ = 0;
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
};

} // namespace velto
