#include "Platform/Linux/X11Keymap.hpp"

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace velto {

namespace {

bool isKeypadSymbol(xkb_keysym_t symbol) {
    return symbol >= XKB_KEY_KP_Space && symbol <= XKB_KEY_KP_Equal;
}

} // namespace

std::unique_ptr<X11Keymap> X11Keymap::create(xcb_connection_t* connection) {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint8_t firstEvent = 0;
    std::uint8_t firstError = 0;
    if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, &major, &minor, &firstEvent,
                                     &firstError)) {
        return nullptr;
    }
    std::unique_ptr<X11Keymap> keymap(new X11Keymap);
    keymap->connection_ = connection;
    keymap->firstEvent_ = firstEvent;
    keymap->deviceId_ = xkb_x11_get_core_keyboard_device_id(connection);
    keymap->context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (keymap->deviceId_ < 0 || !keymap->context_) {
        return nullptr;
    }
    keymap->reload();
    if (!keymap->keymap_) {
        return nullptr;
    }
    return keymap;
}

X11Keymap::~X11Keymap() {
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

void X11Keymap::reload() {
    xkb_keymap* keymap =
        xkb_x11_keymap_new_from_device(context_, connection_, deviceId_, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) {
        return;
    }
    xkb_state* state = xkb_x11_state_new_from_device(keymap, connection_, deviceId_);
    if (!state) {
        xkb_keymap_unref(keymap);
        return;
    }
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    state_ = state;
}

void X11Keymap::updateState(std::uint32_t baseMods, std::uint32_t latchedMods, std::uint32_t lockedMods,
                            std::int32_t baseGroup, std::int32_t latchedGroup, std::int32_t lockedGroup) {
    xkb_state_update_mask(state_, baseMods, latchedMods, lockedMods, xkb_layout_index_t(baseGroup),
                          xkb_layout_index_t(latchedGroup), xkb_layout_index_t(lockedGroup));
}

std::uint32_t X11Keymap::group(std::uint32_t xKeyCode) const {
    const xkb_layout_index_t layout = xkb_state_key_get_layout(state_, xKeyCode);
    return layout == XKB_LAYOUT_INVALID ? 0 : layout;
}

std::optional<std::string> X11Keymap::characters(std::uint32_t xKeyCode) const {
    const std::uint32_t layout = group(xKeyCode);
    const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap_, xKeyCode, layout);
    for (xkb_level_index_t level = 0; level < levels; ++level) {
        const xkb_keysym_t* symbols = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(keymap_, xKeyCode, layout, level, &symbols);
        if (count < 1) {
            continue;
        }
        char text[16];
        const int size = xkb_keysym_to_utf8(symbols[0], text, sizeof text);
        // Return, Tab, Escape and Delete "type" control characters, which no key cap shows.
        if (size > 1 && !(size == 2 && (static_cast<unsigned char>(text[0]) < 0x20 || text[0] == 0x7f))) {
            return std::string(text, std::size_t(size - 1));
        }
        // Only the keypad's keys give their digits on a later level; any other key names its first symbol.
        if (!isKeypadSymbol(symbols[0])) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<std::string> X11Keymap::keySymbolName(std::uint32_t xKeyCode) const {
    const xkb_keysym_t* symbols = nullptr;
    if (xkb_keymap_key_get_syms_by_level(keymap_, xKeyCode, group(xKeyCode), 0, &symbols) < 1 ||
        symbols[0] == XKB_KEY_NoSymbol) {
        return std::nullopt;
    }
    char name[64];
    const int size = xkb_keysym_get_name(symbols[0], name, sizeof name);
    if (size <= 0) {
        return std::nullopt;
    }
    return std::string(name, std::size_t(size));
}

bool X11Keymap::isCapsLockOn() const {
    return xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_CAPS, XKB_STATE_MODS_LOCKED) > 0;
}

} // namespace velto
