#include "Platform/Linux/X11KeyboardLayout.hpp"

#include "Platform/Linux/EvdevKeyCodes.hpp"
#include "Platform/Linux/X11Keymap.hpp"

#include <cstdlib>

#include "Platform/Linux/XcbXkb.hpp"
#include <xcb/xcb.h>

namespace velto {

std::unique_ptr<X11KeyboardLayout> X11KeyboardLayout::connect() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    auto keymap = X11Keymap::create(connection);
    if (!keymap) {
        xcb_disconnect(connection);
        return nullptr;
    }
    constexpr std::uint16_t events = XCB_XKB_EVENT_TYPE_STATE_NOTIFY |
                                     XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
    xcb_xkb_select_events(connection, xcb_xkb_device_spec_t(keymap->deviceId()), events, 0, events, 0xff,
                          0xff, nullptr);
    xcb_flush(connection);
    return std::unique_ptr<X11KeyboardLayout>(new X11KeyboardLayout(connection, std::move(keymap)));
}

X11KeyboardLayout::X11KeyboardLayout(xcb_connection_t* connection, std::unique_ptr<X11Keymap> keymap)
    : connection_(connection), keymap_(std::move(keymap)) {}

X11KeyboardLayout::~X11KeyboardLayout() {
    keymap_.reset();
    xcb_disconnect(connection_);
}

void X11KeyboardLayout::catchUp() const {
    bool newMap = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        if ((event->response_type & 0x7f) == keymap_->firstEvent()) {
            const auto xkbType = reinterpret_cast<const std::uint8_t*>(event)[1];
            if (xkbType == XCB_XKB_STATE_NOTIFY) {
                const auto* state = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event);
                keymap_->updateState(state->baseMods, state->latchedMods, state->lockedMods, state->baseGroup,
                                     state->latchedGroup, state->lockedGroup);
            } else {
                newMap = true;
            }
        }
        std::free(event);
    }
    if (newMap) {
        keymap_->reload();
    }
}

std::optional<std::uint32_t> X11KeyboardLayout::xKeyCode(std::uint16_t keyCode) const {
    const auto codes = EvdevKeyCodes::inputCodes(keyCode);
    if (codes.empty()) {
        return std::nullopt;
    }
    return std::uint32_t(codes.front() + EvdevKeyCodes::xKeyCodeOffset);
}

std::optional<std::string> X11KeyboardLayout::characters(std::uint16_t keyCode) const {
    catchUp();
    const auto key = xKeyCode(keyCode);
    return key ? keymap_->characters(*key) : std::nullopt;
}

bool X11KeyboardLayout::isCapsLockOn() const {
    catchUp();
    return keymap_->isCapsLockOn();
}

std::optional<std::string> X11KeyboardLayout::keyCapName(std::uint16_t keyCode) const {
    catchUp();
    const auto key = xKeyCode(keyCode);
    return key ? keymap_->keySymbolName(*key) : std::nullopt;
}

} // namespace velto
