#include "Platform/Linux/X11KeyEvents.hpp"

#include "Platform/Linux/EvdevKeyCodes.hpp"
#include "Platform/Linux/WaylandSession.hpp"

#include <cstdlib>
#include <utility>

#include <linux/input-event-codes.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace velto {

namespace {

std::uint8_t xKey(std::uint16_t inputCode) {
    return std::uint8_t(inputCode + EvdevKeyCodes::xKeyCodeOffset);
}

} // namespace

std::unique_ptr<X11KeyEvents> X11KeyEvents::connect() {
    if (WaylandSession::isRunning()) {
        return nullptr;
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    const auto* extension = xcb_get_extension_data(connection, &xcb_test_id);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i) {
        xcb_screen_next(&screens);
    }
    if (!extension || !extension->present || !screens.rem) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<X11KeyEvents>(new X11KeyEvents(connection, screens.data->root));
}

X11KeyEvents::X11KeyEvents(xcb_connection_t* connection, std::uint32_t root)
    : connection_(connection), root_(root) {}

X11KeyEvents::~X11KeyEvents() {
    xcb_disconnect(connection_);
}

void X11KeyEvents::fake(std::uint8_t type, std::uint8_t key) {
    xcb_test_fake_input(connection_, type, key, XCB_CURRENT_TIME, root_, 0, 0, 0);
}

bool X11KeyEvents::postKey(std::uint16_t keyCode, bool keyDown, std::uint64_t flags) {
    const auto codes = EvdevKeyCodes::inputCodes(keyCode);
    if (codes.empty() || xcb_connection_has_error(connection_)) {
        return false;
    }
    const std::uint8_t key = xKey(codes.front());
    if (keyDown) {
        std::vector<std::uint8_t> modifiers;
        if (flags & (ModifierFlag::command | ModifierFlag::control)) {
            modifiers.push_back(xKey(KEY_LEFTCTRL));
        }
        if (flags & ModifierFlag::option) {
            modifiers.push_back(xKey(KEY_LEFTALT));
        }
        if (flags & ModifierFlag::shift) {
            modifiers.push_back(xKey(KEY_LEFTSHIFT));
        }
        for (auto modifier : modifiers) {
            fake(XCB_KEY_PRESS, modifier);
        }
        fake(XCB_KEY_PRESS, key);
        modifiersHeld_[keyCode] = std::move(modifiers);
    } else {
        fake(XCB_KEY_RELEASE, key);
        auto held = modifiersHeld_.find(keyCode);
        if (held != modifiersHeld_.end()) {
            for (auto it = held->second.rbegin(); it != held->second.rend(); ++it) {
                fake(XCB_KEY_RELEASE, *it);
            }
            modifiersHeld_.erase(held);
        }
    }
    // A round trip, so the presses are in the server's queue before the caller goes on.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    return !xcb_connection_has_error(connection_);
}

} // namespace velto
