#include "Platform/Linux/X11Desktops.hpp"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <cstdlib>
#include <vector>

namespace velto {

struct X11Desktops::State {
    xcb_connection_t* connection = nullptr;
    xcb_ewmh_connection_t ewmh{};
    bool hasAtoms = false;
    int screen = 0;
};

namespace {

xcb_connection_t* applicationConnection() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) {
        return nullptr;
    }
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

constexpr std::uint32_t allDesktops = 0xFFFFFFFF;

} // namespace

X11Desktops::X11Desktops() : state_(std::make_unique<State>()) {
    state_->connection = applicationConnection();
    if (!state_->connection) {
        return;
    }
    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(state_->connection, &state_->ewmh);
    state_->hasAtoms = cookies && xcb_ewmh_init_atoms_replies(&state_->ewmh, cookies, nullptr);
}

X11Desktops::~X11Desktops() {
    if (state_->hasAtoms) {
        xcb_ewmh_connection_wipe(&state_->ewmh);
    }
}

bool X11Desktops::isAvailable() const {
    return state_->hasAtoms;
}

namespace {

std::optional<std::uint32_t> currentDesktop(xcb_ewmh_connection_t& ewmh, int screen) {
    std::uint32_t desktop = 0;
    if (!xcb_ewmh_get_current_desktop_reply(&ewmh, xcb_ewmh_get_current_desktop(&ewmh, screen), &desktop,
                                            nullptr)) {
        return std::nullopt;
    }
    return desktop;
}

bool hasState(xcb_ewmh_connection_t& ewmh, xcb_window_t window, xcb_atom_t wanted) {
    xcb_ewmh_get_atoms_reply_t states;
    if (!xcb_ewmh_get_wm_state_reply(&ewmh, xcb_ewmh_get_wm_state(&ewmh, window), &states, nullptr)) {
        return false;
    }
    bool found = false;
    for (std::uint32_t i = 0; i < states.atoms_len; ++i) {
        found = found || states.atoms[i] == wanted;
    }
    xcb_ewmh_get_atoms_reply_wipe(&states);
    return found;
}

} // namespace

bool X11Desktops::isOnCurrentDesktop(Window window) const {
    if (!state_->hasAtoms) {
        return true;
    }
    auto& ewmh = state_->ewmh;
    auto current = currentDesktop(ewmh, state_->screen);
    if (!current || hasState(ewmh, window, ewmh._NET_WM_STATE_STICKY)) {
        return true;
    }
    std::uint32_t desktop = 0;
    if (!xcb_ewmh_get_wm_desktop_reply(&ewmh, xcb_ewmh_get_wm_desktop(&ewmh, window), &desktop, nullptr)) {
        // Not yet placed by the window manager, which puts new windows on the current desktop.
        return true;
    }
    return desktop == allDesktops || desktop == *current;
}

bool X11Desktops::isViewable(Window window) const {
    if (!state_->connection) {
        return false;
    }
    auto* reply = xcb_get_window_attributes_reply(
        state_->connection, xcb_get_window_attributes(state_->connection, window), nullptr);
    if (!reply) {
        return false;
    }
    bool viewable = reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

std::optional<bool> X11Desktops::isListedOnScreen(Window window) const {
    if (!state_->hasAtoms) {
        return std::nullopt;
    }
    auto& ewmh = state_->ewmh;
    xcb_ewmh_get_windows_reply_t clients;
    if (!xcb_ewmh_get_client_list_reply(&ewmh, xcb_ewmh_get_client_list(&ewmh, state_->screen), &clients,
                                        nullptr)) {
        return std::nullopt;
    }
    bool listed = false;
    for (std::uint32_t i = 0; i < clients.windows_len; ++i) {
        listed = listed || clients.windows[i] == window;
    }
    xcb_ewmh_get_windows_reply_wipe(&clients);
    return listed && isOnCurrentDesktop(window) && !hasState(ewmh, window, ewmh._NET_WM_STATE_HIDDEN);
}

void X11Desktops::setSticky(Window window, bool sticky) {
    if (state_->hasAtoms) {
        changeState(window, state_->ewmh._NET_WM_STATE_STICKY, sticky);
    }
}

void X11Desktops::setOutOfWindowCycle(Window window, bool outside) {
    if (state_->hasAtoms) {
        changeState(window, state_->ewmh._NET_WM_STATE_SKIP_TASKBAR, outside);
        changeState(window, state_->ewmh._NET_WM_STATE_SKIP_PAGER, outside);
    }
}

void X11Desktops::changeState(Window window, std::uint32_t state, bool on) {
    auto& ewmh = state_->ewmh;
    if (isViewable(window)) {
        xcb_ewmh_request_change_wm_state(&ewmh, state_->screen, window,
                                         on ? XCB_EWMH_WM_STATE_ADD : XCB_EWMH_WM_STATE_REMOVE, state, 0,
                                         XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL);
    } else {
        // Before mapping, the window itself says which states it starts in.
        xcb_ewmh_get_atoms_reply_t states;
        std::vector<xcb_atom_t> atoms;
        if (xcb_ewmh_get_wm_state_reply(&ewmh, xcb_ewmh_get_wm_state(&ewmh, window), &states, nullptr)) {
            for (std::uint32_t i = 0; i < states.atoms_len; ++i) {
                if (states.atoms[i] != state) {
                    atoms.push_back(states.atoms[i]);
                }
            }
            xcb_ewmh_get_atoms_reply_wipe(&states);
        }
        if (on) {
            atoms.push_back(state);
        }
        xcb_ewmh_set_wm_state(&ewmh, window, static_cast<std::uint32_t>(atoms.size()), atoms.data());
    }
    xcb_flush(state_->connection);
}

void X11Desktops::moveToCurrentDesktop(Window window) {
    if (!state_->hasAtoms) {
        return;
    }
    auto current = currentDesktop(state_->ewmh, state_->screen);
    if (!current) {
        return;
    }
    xcb_ewmh_request_change_wm_desktop(&state_->ewmh, state_->screen, window, *current,
                                       XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL);
    xcb_flush(state_->connection);
}

void X11Desktops::setBlurBehind(Window window, bool blur) {
    xcb_connection_t* connection = state_->connection;
    if (!connection) {
        return;
    }
    static const char name[] = "_KDE_NET_WM_BLUR_BEHIND_REGION";
    auto* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!reply) {
        return;
    }
    xcb_atom_t atom = reply->atom;
    std::free(reply);
    if (blur) {
        // An empty region stands for the whole window.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom, XCB_ATOM_CARDINAL, 32, 0,
                            nullptr);
    } else {
        xcb_delete_property(connection, window, atom);
    }
    xcb_flush(connection);
}

std::optional<X11Desktops::Window> X11Desktops::focusedWindow() const {
    if (!state_->connection) {
        return std::nullopt;
    }
    if (state_->hasAtoms) {
        xcb_window_t active = XCB_WINDOW_NONE;
        if (xcb_ewmh_get_active_window_reply(
                &state_->ewmh, xcb_ewmh_get_active_window(&state_->ewmh, state_->screen), &active, nullptr) &&
            active != XCB_WINDOW_NONE) {
            return active;
        }
    }
    return inputFocus();
}

std::optional<X11Desktops::Window> X11Desktops::inputFocus() const {
    if (!state_->connection) {
        return std::nullopt;
    }
    auto* reply =
        xcb_get_input_focus_reply(state_->connection, xcb_get_input_focus(state_->connection), nullptr);
    if (!reply) {
        return std::nullopt;
    }
    xcb_window_t focus = reply->focus;
    std::free(reply);
    // None and PointerRoot are no window (to give the keyboard back to).
    if (focus == XCB_WINDOW_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT) {
        return std::nullopt;
    }
    return focus;
}

void X11Desktops::focus(Window window) {
    if (!state_->connection || !isViewable(window)) {
        return;
    }
    bool managed = false;
    if (state_->hasAtoms) {
        xcb_window_t wm = XCB_WINDOW_NONE;
        xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(state_->connection)).data->root;
        managed = xcb_ewmh_get_supporting_wm_check_reply(
                      &state_->ewmh, xcb_ewmh_get_supporting_wm_check(&state_->ewmh, root), &wm, nullptr) &&
                  wm != XCB_WINDOW_NONE;
    }
    if (managed) {
        xcb_ewmh_request_change_active_window(&state_->ewmh, state_->screen, window,
                                              XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, XCB_CURRENT_TIME,
                                              XCB_WINDOW_NONE);
    } else {
        xcb_set_input_focus(state_->connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    }
    xcb_flush(state_->connection);
}

} // namespace velto
