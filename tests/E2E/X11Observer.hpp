#pragma once
// What the end-to-end tests share: waiting on the event loop for a condition, and the test's own X
// connection, another client on the same server that makes plain windows and reads what the window manager
// and the program's windows show.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velto {

inline bool spinUntil(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (done()) {
            return true;
        }
        QThread::msleep(10);
    }
    return done();
}

// The test's own X connection: another client on the same server.
class Observer {
public:
    Observer() : connection_(xcb_connect(nullptr, nullptr)) {
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        ewmhReady_ = xcb_ewmh_init_atoms_replies(&ewmh_, xcb_ewmh_init_atoms(connection_, &ewmh_), nullptr);
    }
    ~Observer() {
        if (ewmhReady_) {
            xcb_ewmh_connection_wipe(&ewmh_);
        }
        xcb_disconnect(connection_);
    }

    bool ok() const { return !xcb_connection_has_error(connection_) && ewmhReady_; }
    xcb_window_t root() const { return screen_->root; }
    xcb_connection_t* connection() const { return connection_; }

    xcb_window_t makeWindow(int x, int y, int width, int height, std::uint32_t colour) {
        xcb_window_t window = xcb_generate_id(connection_);
        std::uint32_t values[] = {colour};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root(), std::int16_t(x), std::int16_t(y),
                          std::uint16_t(width), std::uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen_->root_visual, XCB_CW_BACK_PIXEL, values);
        xcb_map_window(connection_, window);
        xcb_flush(connection_);
        return window;
    }

    bool isViewable(xcb_window_t window) const {
        auto* reply = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), nullptr);
        bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return viewable;
    }

    struct Geometry {
        int x, y, width, height;
    };
    std::optional<Geometry> geometry(xcb_window_t window) const {
        auto* reply = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        if (!reply) {
            return std::nullopt;
        }
        Geometry g{reply->x, reply->y, reply->width, reply->height};
        std::free(reply);
        return g;
    }

    std::vector<xcb_window_t> topLevels() const {
        std::vector<xcb_window_t> list;
        auto* reply = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root()), nullptr);
        if (!reply) {
            return list;
        }
        xcb_window_t* children = xcb_query_tree_children(reply);
        list.assign(children, children + xcb_query_tree_children_length(reply));
        std::free(reply);
        return list;
    }

    // A viewable top-level window of the given width, other than the test's own.
    std::optional<xcb_window_t> mappedWindowOfWidth(int width, xcb_window_t except) const {
        for (auto window : topLevels()) {
            if (window == except || !isViewable(window)) {
                continue;
            }
            if (auto g = geometry(window); g && g->width == width) {
                return window;
            }
        }
        return std::nullopt;
    }

    void focus(xcb_window_t window) {
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }
    xcb_window_t focused() const {
        auto* reply = xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
        xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_WINDOW_NONE);
        std::free(reply);
        return focus;
    }

    bool hasState(xcb_window_t window, xcb_atom_t state) {
        xcb_ewmh_get_atoms_reply_t states;
        if (!xcb_ewmh_get_wm_state_reply(&ewmh_, xcb_ewmh_get_wm_state(&ewmh_, window), &states, nullptr)) {
            return false;
        }
        bool found = false;
        for (std::uint32_t i = 0; i < states.atoms_len; ++i) {
            found = found || states.atoms[i] == state;
        }
        xcb_ewmh_get_atoms_reply_wipe(&states);
        return found;
    }
    xcb_ewmh_connection_t& ewmh() { return ewmh_; }

    xcb_atom_t atom(const std::string& name) const {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, std::uint16_t(name.size()), name.c_str()), nullptr);
        xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    std::string atomName(xcb_atom_t atom) const {
        auto* reply = xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr);
        std::string name =
            reply ? std::string(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply)) : "";
        std::free(reply);
        return name;
    }

    // The Motif hints ask for no decorations: flags hold the decorations bit and decorations are 0.
    bool asksForNoDecorations(xcb_window_t window) const {
        xcb_atom_t hints = atom("_MOTIF_WM_HINTS");
        auto* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, hints, hints, 0, 5), nullptr);
        bool none = false;
        if (reply && xcb_get_property_value_length(reply) >= 12) {
            auto* values = static_cast<std::uint32_t*>(xcb_get_property_value(reply));
            none = (values[0] & 2) != 0 && values[2] == 0;
        }
        std::free(reply);
        return none;
    }

    bool hasCompositor() const {
        auto* reply = xcb_get_selection_owner_reply(
            connection_, xcb_get_selection_owner(connection_, atom("_NET_WM_CM_S0")), nullptr);
        bool owned = reply && reply->owner != XCB_WINDOW_NONE;
        std::free(reply);
        return owned;
    }

private:
    xcb_connection_t* connection_;
    xcb_screen_t* screen_;
    xcb_ewmh_connection_t ewmh_{};
    bool ewmhReady_ = false;
};

} // namespace velto
