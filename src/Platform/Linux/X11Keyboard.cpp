#include "Platform/Linux/X11Keyboard.hpp"

#include "Platform/Linux/XcbXkb.hpp"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace velto {

namespace {

constexpr xcb_keysym_t capsLockSymbol = 0xffe5; // XK_Caps_Lock
constexpr xcb_keysym_t f18Symbol = 0xffcf;      // XK_F18
constexpr int lockModifierIndex = 1;            // Shift, Lock, Control, Mod1...

template <class Reply> struct Freed {
    Reply* reply;
    explicit Freed(Reply* r) : reply(r) {}
    ~Freed() { std::free(reply); }
    Reply* operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

} // namespace

std::unique_ptr<X11Keyboard> X11Keyboard::connect(const std::string& display) {
    xcb_connection_t* connection = xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<X11Keyboard>(new X11Keyboard(connection));
}

X11Keyboard::~X11Keyboard() {
    xcb_disconnect(connection_);
}

std::optional<std::vector<KeyMapping>> X11Keyboard::mappings() {
    Freed reply(xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, capsLockKeycode, 1), nullptr));
    if (!reply || reply->keysyms_per_keycode == 0) {
        return std::nullopt;
    }
    const xcb_keysym_t first = xcb_get_keyboard_mapping_keysyms(reply.reply)[0];
    if (first == capsLockSymbol || first == 0) {
        return std::vector<KeyMapping>{};
    }
    if (first == f18Symbol) {
        return std::vector<KeyMapping>{{KeyUsage::capsLock, KeyUsage::f18}};
    }
    return std::vector<KeyMapping>{{KeyUsage::capsLock, keysymPage + first}};
}

bool X11Keyboard::setMappings(const std::vector<KeyMapping>& mappings) {
    auto caps = std::find_if(mappings.begin(), mappings.end(),
                             [](const KeyMapping& m) { return m.source == KeyUsage::capsLock; });
    xcb_keysym_t symbol = capsLockSymbol;
    if (caps != mappings.end()) {
        if (caps->destination == KeyUsage::f18) {
            symbol = f18Symbol;
        } else if (caps->destination > keysymPage && caps->destination < keysymPage + 0x100000000) {
            symbol = static_cast<xcb_keysym_t>(caps->destination - keysymPage);
        } else {
            return false; // a key X has no symbol for here
        }
    }
    Freed reply(xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, capsLockKeycode, 1), nullptr));
    if (!reply || reply->keysyms_per_keycode == 0) {
        return false;
    }
    // Every level the same, so Shift or a layout's level switch does not bring the old key back.
    std::vector<xcb_keysym_t> symbols(reply->keysyms_per_keycode, symbol);
    auto* error = xcb_request_check(
        connection_, xcb_change_keyboard_mapping_checked(connection_, 1, capsLockKeycode,
                                                         reply->keysyms_per_keycode, symbols.data()));
    if (error) {
        std::free(error);
        return false;
    }
    // A locking F18 would still lock: only the real Caps Lock belongs to the Lock modifier.
    return setLockModifier(symbol == capsLockSymbol);
}

std::optional<bool> X11Keyboard::capsLockIsLockModifier() {
    Freed reply(xcb_get_modifier_mapping_reply(connection_, xcb_get_modifier_mapping(connection_), nullptr));
    if (!reply) {
        return std::nullopt;
    }
    const int perModifier = reply->keycodes_per_modifier;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply.reply);
    const xcb_keycode_t* row = codes + lockModifierIndex * perModifier;
    return std::find(row, row + perModifier, capsLockKeycode) != row + perModifier;
}

bool X11Keyboard::setLockModifier(bool member) {
    Freed reply(xcb_get_modifier_mapping_reply(connection_, xcb_get_modifier_mapping(connection_), nullptr));
    if (!reply) {
        return false;
    }
    int perModifier = reply->keycodes_per_modifier;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply.reply);
    std::vector<xcb_keycode_t> table(codes, codes + 8 * perModifier);
    auto rowBegin = [&](int modifier) { return table.begin() + modifier * perModifier; };
    auto lockRow = rowBegin(lockModifierIndex);
    auto found = std::find(lockRow, lockRow + perModifier, capsLockKeycode);
    const bool isMember = found != lockRow + perModifier;
    if (isMember == member) {
        return true;
    }
    if (!member) {
        *found = 0;
    } else {
        auto empty = std::find(lockRow, lockRow + perModifier, xcb_keycode_t{0});
        if (empty == lockRow + perModifier) {
            // A full row: one more place in every row.
            std::vector<xcb_keycode_t> wider;
            for (int modifier = 0; modifier < 8; ++modifier) {
                wider.insert(wider.end(), rowBegin(modifier), rowBegin(modifier) + perModifier);
                wider.push_back(0);
            }
            ++perModifier;
            table = std::move(wider);
            lockRow = rowBegin(lockModifierIndex);
            empty = lockRow + perModifier - 1;
        }
        *empty = capsLockKeycode;
    }
    Freed set(xcb_set_modifier_mapping_reply(
        connection_,
        xcb_set_modifier_mapping(connection_, static_cast<std::uint8_t>(perModifier), table.data()),
        nullptr));
    return set && set->status == XCB_MAPPING_STATUS_SUCCESS;
}

bool X11Keyboard::hasXTest() const {
    static constexpr const char* name = "XTEST";
    Freed reply(xcb_query_extension_reply(
        connection_, xcb_query_extension(connection_, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply && reply->present;
}

bool X11Keyboard::useXkb() {
    if (!xkb_) {
        Freed reply(xcb_xkb_use_extension_reply(
            connection_, xcb_xkb_use_extension(connection_, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION),
            nullptr));
        xkb_ = reply && reply->supported;
    }
    return *xkb_;
}

bool X11Keyboard::setCapsLockState(bool on) {
    if (!useXkb()) {
        return false;
    }
    auto* error = xcb_request_check(
        connection_, xcb_xkb_latch_lock_state_checked(connection_, XCB_XKB_ID_USE_CORE_KBD, XCB_MOD_MASK_LOCK,
                                                      on ? XCB_MOD_MASK_LOCK : 0, 0, 0, 0, 0, 0));
    if (error) {
        std::free(error);
        return false;
    }
    return true;
}

std::optional<bool> X11Keyboard::capsLockState() {
    if (!useXkb()) {
        return std::nullopt;
    }
    Freed reply(xcb_xkb_get_state_reply(connection_, xcb_xkb_get_state(connection_, XCB_XKB_ID_USE_CORE_KBD),
                                        nullptr));
    if (!reply) {
        return std::nullopt;
    }
    return (reply->lockedMods & XCB_MOD_MASK_LOCK) != 0;
}

} // namespace velto
