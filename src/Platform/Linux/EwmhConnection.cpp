#include "Platform/Linux/EwmhConnection.hpp"

#include "Platform/Linux/WaylandSession.hpp"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace velto {

namespace {

// ICCCM's iconic state, asked of the window manager with WM_CHANGE_STATE.
constexpr std::uint32_t iconicState = 3;

std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) {
        return std::nullopt;
    }
    return std::string(value);
}

template <class Reply> struct Freed {
    Reply* reply = nullptr;
    ~Freed() { std::free(reply); }
    Reply* operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

std::string propertyText(xcb_get_property_reply_t* reply) {
    if (!reply || reply->format != 8) {
        return {};
    }
    const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply));
    return std::string(static_cast<const char*>(xcb_get_property_value(reply)), length);
}

} // namespace

struct EwmhConnection::State {
    xcb_connection_t* connection = nullptr;
    xcb_ewmh_connection_t ewmh{};
    xcb_window_t root = 0;
    xcb_atom_t gtkApplicationId = XCB_ATOM_NONE;
    xcb_atom_t kdeDesktopFile = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t wmChangeState = XCB_ATOM_NONE;

    ~State() {
        if (ewmh.connection) {
            xcb_ewmh_connection_wipe(&ewmh);
        }
        if (connection) {
            xcb_disconnect(connection);
        }
    }

    xcb_atom_t atom(const char* name) const {
        auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
        Freed<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(connection, cookie, nullptr)};
        return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }

    bool sendToRoot(xcb_window_t window, xcb_atom_t type, std::uint32_t d0, std::uint32_t d1 = 0,
                    std::uint32_t d2 = 0) const {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = type;
        event.data.data32[0] = d0;
        event.data.data32[1] = d1;
        event.data.data32[2] = d2;
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&event));
        return xcb_flush(connection) > 0;
    }
};

std::unique_ptr<EwmhConnection> EwmhConnection::open(const std::string& display) {
    if (display.empty()) {
        // The X server of a Wayland session sees only the applications that run through it.
        if (WaylandSession::isRunning()) {
            return nullptr;
        }
        if (!environmentValue("DISPLAY")) {
            return nullptr;
        }
    }
    auto state = std::make_unique<State>();
    int screenNumber = 0;
    state->connection = xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber);
    if (!state->connection || xcb_connection_has_error(state->connection)) {
        return nullptr;
    }
    auto* cookies = xcb_ewmh_init_atoms(state->connection, &state->ewmh);
    if (!cookies || !xcb_ewmh_init_atoms_replies(&state->ewmh, cookies, nullptr)) {
        state->ewmh = {};
        return nullptr;
    }
    if (screenNumber < 0 || screenNumber >= state->ewmh.nb_screens) {
        return nullptr;
    }
    auto* screen = state->ewmh.screens[screenNumber];
    state->root = screen->root;
    // Without a window manager that says it is there, nobody answers a pager's requests.
    xcb_window_t check = 0;
    if (!xcb_ewmh_get_supporting_wm_check_reply(
            &state->ewmh, xcb_ewmh_get_supporting_wm_check(&state->ewmh, state->root), &check, nullptr) ||
        check == 0) {
        return nullptr;
    }
    state->gtkApplicationId = state->atom("_GTK_APPLICATION_ID");
    state->kdeDesktopFile = state->atom("_KDE_NET_WM_DESKTOP_FILE");
    state->utf8String = state->atom("UTF8_STRING");
    state->wmChangeState = state->atom("WM_CHANGE_STATE");
    return std::unique_ptr<EwmhConnection>(new EwmhConnection(std::move(state)));
}

EwmhConnection::EwmhConnection(std::unique_ptr<State> state) : state_(std::move(state)) {}

EwmhConnection::~EwmhConnection() {
    notifier_.reset();
}

std::vector<std::uint32_t> EwmhConnection::clientList() const {
    xcb_ewmh_get_windows_reply_t reply;
    if (!xcb_ewmh_get_client_list_reply(&state_->ewmh, xcb_ewmh_get_client_list(&state_->ewmh, 0), &reply,
                                        nullptr)) {
        return {};
    }
    std::vector<std::uint32_t> windows(reply.windows, reply.windows + reply.windows_len);
    xcb_ewmh_get_windows_reply_wipe(&reply);
    return windows;
}

std::vector<std::uint32_t> EwmhConnection::stackingFrontToBack() const {
    xcb_ewmh_get_windows_reply_t reply;
    if (!xcb_ewmh_get_client_list_stacking_reply(
            &state_->ewmh, xcb_ewmh_get_client_list_stacking(&state_->ewmh, 0), &reply, nullptr)) {
        return {};
    }
    std::vector<std::uint32_t> windows(reply.windows, reply.windows + reply.windows_len);
    xcb_ewmh_get_windows_reply_wipe(&reply);
    return {windows.rbegin(), windows.rend()};
}

std::optional<std::uint32_t> EwmhConnection::activeWindow() const {
    xcb_window_t window = 0;
    if (!xcb_ewmh_get_active_window_reply(&state_->ewmh, xcb_ewmh_get_active_window(&state_->ewmh, 0),
                                          &window, nullptr) ||
        window == 0) {
        return std::nullopt;
    }
    return window;
}

std::optional<std::uint32_t> EwmhConnection::currentDesktop() const {
    std::uint32_t desktop = 0;
    if (!xcb_ewmh_get_current_desktop_reply(&state_->ewmh, xcb_ewmh_get_current_desktop(&state_->ewmh, 0),
                                            &desktop, nullptr)) {
        return std::nullopt;
    }
    return desktop;
}

std::vector<X11Window> EwmhConnection::describe(const std::vector<std::uint32_t>& windows) const {
    auto* c = state_->connection;
    auto* ewmh = &state_->ewmh;
    struct Cookies {
        xcb_get_property_cookie_t pid, wmClass, netName, name, appId, kdeFile, desktop, state, type, extents;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t origin;
    };
    // Every request first, then every reply: one round trip for the whole list.
    std::vector<Cookies> cookies;
    cookies.reserve(windows.size());
    for (auto window : windows) {
        Cookies k;
        k.pid = xcb_ewmh_get_wm_pid(ewmh, window);
        k.wmClass = xcb_get_property(c, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256);
        k.netName = xcb_ewmh_get_wm_name(ewmh, window);
        k.name = xcb_get_property(c, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
        k.appId = xcb_get_property(c, 0, window, state_->gtkApplicationId, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
        k.kdeFile = xcb_get_property(c, 0, window, state_->kdeDesktopFile, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
        k.desktop = xcb_ewmh_get_wm_desktop(ewmh, window);
        k.state = xcb_ewmh_get_wm_state(ewmh, window);
        k.type = xcb_ewmh_get_wm_window_type(ewmh, window);
        k.extents = xcb_ewmh_get_frame_extents(ewmh, window);
        k.geometry = xcb_get_geometry(c, window);
        k.origin = xcb_translate_coordinates(c, window, state_->root, 0, 0);
        cookies.push_back(k);
    }
    std::vector<X11Window> described;
    described.reserve(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        auto& k = cookies[i];
        X11Window w;
        w.id = windows[i];
        std::uint32_t pid = 0;
        if (xcb_ewmh_get_wm_pid_reply(ewmh, k.pid, &pid, nullptr) && pid <= 0x7FFFFFFF) {
            w.pid = static_cast<int>(pid);
        }
        {
            Freed<xcb_get_property_reply_t> reply{xcb_get_property_reply(c, k.wmClass, nullptr)};
            auto text = propertyText(reply.reply);
            auto nul = text.find('\0');
            w.instanceName = text.substr(0, nul);
            if (nul != std::string::npos) {
                auto rest = text.substr(nul + 1);
                w.className = rest.substr(0, rest.find('\0'));
            }
        }
        xcb_ewmh_get_utf8_strings_reply_t name;
        if (xcb_ewmh_get_wm_name_reply(ewmh, k.netName, &name, nullptr)) {
            w.title.assign(name.strings, name.strings_len);
            xcb_ewmh_get_utf8_strings_reply_wipe(&name);
        }
        {
            Freed<xcb_get_property_reply_t> reply{xcb_get_property_reply(c, k.name, nullptr)};
            if (w.title.empty()) {
                w.title = propertyText(reply.reply);
            }
        }
        for (auto* cookie : {&k.appId, &k.kdeFile}) {
            Freed<xcb_get_property_reply_t> reply{xcb_get_property_reply(c, *cookie, nullptr)};
            auto text = propertyText(reply.reply);
            text = text.substr(0, text.find('\0'));
            if (!text.empty() && !w.applicationId) {
                w.applicationId = text;
            }
        }
        std::uint32_t desktop = 0;
        if (xcb_ewmh_get_wm_desktop_reply(ewmh, k.desktop, &desktop, nullptr)) {
            w.desktop = desktop;
        }
        xcb_ewmh_get_atoms_reply_t atoms;
        if (xcb_ewmh_get_wm_state_reply(ewmh, k.state, &atoms, nullptr)) {
            for (std::uint32_t j = 0; j < atoms.atoms_len; ++j) {
                if (atoms.atoms[j] == ewmh->_NET_WM_STATE_HIDDEN) {
                    w.hidden = true;
                } else if (atoms.atoms[j] == ewmh->_NET_WM_STATE_SKIP_TASKBAR) {
                    w.skipsTaskbar = true;
                } else if (atoms.atoms[j] == ewmh->_NET_WM_STATE_STICKY && !w.desktop) {
                    w.desktop = allDesktops;
                }
            }
            xcb_ewmh_get_atoms_reply_wipe(&atoms);
        }
        if (xcb_ewmh_get_wm_window_type_reply(ewmh, k.type, &atoms, nullptr)) {
            // The first type the window manager knows is the one that counts.
            if (atoms.atoms_len > 0) {
                const auto type = atoms.atoms[0];
                w.type = type == ewmh->_NET_WM_WINDOW_TYPE_NORMAL    ? X11WindowType::normal
                         : type == ewmh->_NET_WM_WINDOW_TYPE_DIALOG  ? X11WindowType::dialog
                         : type == ewmh->_NET_WM_WINDOW_TYPE_UTILITY ? X11WindowType::utility
                         : type == ewmh->_NET_WM_WINDOW_TYPE_DESKTOP ? X11WindowType::desktop
                         : type == ewmh->_NET_WM_WINDOW_TYPE_DOCK    ? X11WindowType::dock
                                                                     : X11WindowType::other;
            }
            xcb_ewmh_get_atoms_reply_wipe(&atoms);
        }
        xcb_ewmh_get_extents_reply_t extents{};
        const bool hasExtents = xcb_ewmh_get_frame_extents_reply(ewmh, k.extents, &extents, nullptr);
        Freed<xcb_get_geometry_reply_t> geometry{xcb_get_geometry_reply(c, k.geometry, nullptr)};
        Freed<xcb_translate_coordinates_reply_t> origin{
            xcb_translate_coordinates_reply(c, k.origin, nullptr)};
        if (!geometry || !origin) {
            continue; // the window went while being read
        }
        const double left = hasExtents ? static_cast<double>(extents.left) : 0.0;
        const double right = hasExtents ? static_cast<double>(extents.right) : 0.0;
        const double top = hasExtents ? static_cast<double>(extents.top) : 0.0;
        const double bottom = hasExtents ? static_cast<double>(extents.bottom) : 0.0;
        w.bounds = Rect{{origin->dst_x - left, origin->dst_y - top},
                        {geometry->width + left + right, geometry->height + top + bottom}};
        described.push_back(std::move(w));
    }
    return described;
}

bool EwmhConnection::activate(std::uint32_t window) {
    xcb_ewmh_request_change_active_window(&state_->ewmh, 0, window, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER,
                                          XCB_CURRENT_TIME, XCB_WINDOW_NONE);
    return xcb_flush(state_->connection) > 0;
}

bool EwmhConnection::close(std::uint32_t window) {
    xcb_ewmh_request_close_window(&state_->ewmh, 0, window, XCB_CURRENT_TIME,
                                  XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
    return xcb_flush(state_->connection) > 0;
}

bool EwmhConnection::iconify(std::uint32_t window) {
    return state_->wmChangeState != XCB_ATOM_NONE &&
           state_->sendToRoot(window, state_->wmChangeState, iconicState);
}

bool EwmhConnection::switchToDesktop(std::uint32_t desktop) {
    xcb_ewmh_request_change_current_desktop(&state_->ewmh, 0, desktop, XCB_CURRENT_TIME);
    return xcb_flush(state_->connection) > 0;
}

void EwmhConnection::watch(std::function<void(RootChange)> handler) {
    handler_ = std::move(handler);
    if (notifier_) {
        return;
    }
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(state_->connection, state_->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(state_->connection);
    notifier_ =
        std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(state_->connection), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { drainEvents(); });
    // Replies read on this thread may bring events into the library's queue without the socket becoming
    // readable again; they are taken before the loop sleeps.
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, notifier_.get(),
                         [this] { drainEvents(); });
    }
}

void EwmhConnection::drainEvents() {
    auto* c = state_->connection;
    auto& ewmh = state_->ewmh;
    if (xcb_connection_has_error(c)) {
        // The server went: its socket stays readable and nothing more will come.
        if (notifier_) {
            notifier_->setEnabled(false);
        }
        return;
    }
    while (auto* event = xcb_poll_for_event(c)) {
        std::optional<RootChange> change;
        const auto type = event->response_type & 0x7F;
        if (type == XCB_PROPERTY_NOTIFY) {
            auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (property->window == state_->root) {
                if (property->atom == ewmh._NET_CLIENT_LIST) {
                    change = RootChange::clientList;
                } else if (property->atom == ewmh._NET_ACTIVE_WINDOW) {
                    change = RootChange::activeWindow;
                } else if (property->atom == ewmh._NET_CURRENT_DESKTOP) {
                    change = RootChange::currentDesktop;
                }
            }
        }
        std::free(event);
        if (change && handler_) {
            auto handler = handler_;
            handler(*change);
        }
    }
}

} // namespace velto
