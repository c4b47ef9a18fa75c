#include "Platform/Linux/X11ScreenNotices.hpp"

#include "Platform/Workspace.hpp"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

#include <xcb/randr.h>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>

namespace velto {

struct X11ScreenNotices::State {
    ~State() {
        if (connection) {
            xcb_disconnect(connection);
        }
    }

    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    // The first event number of each extension; none when the server lacks it.
    std::optional<std::uint8_t> randrEvents;
    std::optional<std::uint8_t> saverEvents;
    // Whether the screen saver was last seen on (or cycling).
    bool saverOn = false;
};

namespace {

// The extension's first event, once it is asked for at least this version.
std::optional<std::uint8_t> randr(xcb_connection_t* c, xcb_window_t root) {
    const auto* extension = xcb_get_extension_data(c, &xcb_randr_id);
    if (!extension || !extension->present) {
        return std::nullopt;
    }
    // Output and CRTC events come only to a client that says it knows RandR 1.2.
    auto* version = xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 2), nullptr);
    const bool recent = version && (version->major_version > 1 || version->minor_version >= 2);
    std::free(version);
    if (!recent) {
        return std::nullopt;
    }
    xcb_randr_select_input(c, root,
                           XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                               XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
    return extension->first_event;
}

std::optional<std::uint8_t> screenSaver(xcb_connection_t* c, xcb_window_t root, bool& on) {
    const auto* extension = xcb_get_extension_data(c, &xcb_screensaver_id);
    if (!extension || !extension->present) {
        return std::nullopt;
    }
    auto* info = xcb_screensaver_query_info_reply(c, xcb_screensaver_query_info(c, root), nullptr);
    if (!info) {
        return std::nullopt;
    }
    on = info->state == XCB_SCREENSAVER_STATE_ON || info->state == XCB_SCREENSAVER_STATE_CYCLE;
    std::free(info);
    xcb_screensaver_select_input(c, root, XCB_SCREENSAVER_EVENT_NOTIFY_MASK);
    return extension->first_event;
}

} // namespace

std::unique_ptr<X11ScreenNotices> X11ScreenNotices::create(Workspace& workspace, const std::string& display) {
    if (display.empty() && !std::getenv("DISPLAY")) {
        return nullptr;
    }
    auto state = std::make_unique<State>();
    int screenNumber = 0;
    state->connection = xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber);
    if (xcb_connection_has_error(state->connection)) {
        return nullptr;
    }
    auto iterator = xcb_setup_roots_iterator(xcb_get_setup(state->connection));
    for (int i = 0; i < screenNumber && iterator.rem; ++i) {
        xcb_screen_next(&iterator);
    }
    if (!iterator.rem) {
        return nullptr;
    }
    state->root = iterator.data->root;
    xcb_prefetch_extension_data(state->connection, &xcb_randr_id);
    xcb_prefetch_extension_data(state->connection, &xcb_screensaver_id);
    state->randrEvents = randr(state->connection, state->root);
    state->saverEvents = screenSaver(state->connection, state->root, state->saverOn);
    if (!state->randrEvents && !state->saverEvents) {
        return nullptr;
    }
    xcb_flush(state->connection);
    std::unique_ptr<X11ScreenNotices> notices(new X11ScreenNotices(workspace, std::move(state)));
    notices->drainEvents();
    return notices;
}

X11ScreenNotices::X11ScreenNotices(Workspace& workspace, std::unique_ptr<State> state)
    : workspace_(workspace), state_(std::move(state)), context_(std::make_unique<QObject>()) {
    notifier_ =
        std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(state_->connection), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { drainEvents(); });
}

X11ScreenNotices::~X11ScreenNotices() {
    notifier_.reset();
    context_.reset(); // drops a notice not told yet
}

void X11ScreenNotices::drainEvents() {
    auto* c = state_->connection;
    if (xcb_connection_has_error(c)) {
        // The server went: its socket stays readable and nothing more will come.
        notifier_->setEnabled(false);
        return;
    }
    bool changed = false;
    bool woke = false;
    while (auto* event = xcb_poll_for_event(c)) {
        const auto type = event->response_type & 0x7F;
        if (state_->randrEvents && type == *state_->randrEvents + XCB_RANDR_SCREEN_CHANGE_NOTIFY) {
            changed = true;
        } else if (state_->randrEvents && type == *state_->randrEvents + XCB_RANDR_NOTIFY) {
            // Output property changes (a backlight level, an EDID read again) leave the screens as they are.
            const auto subCode = reinterpret_cast<xcb_randr_notify_event_t*>(event)->subCode;
            changed = changed || subCode == XCB_RANDR_NOTIFY_CRTC_CHANGE ||
                      subCode == XCB_RANDR_NOTIFY_OUTPUT_CHANGE;
        } else if (state_->saverEvents && type == *state_->saverEvents + XCB_SCREENSAVER_NOTIFY) {
            const auto state = reinterpret_cast<xcb_screensaver_notify_event_t*>(event)->state;
            const bool on = state == XCB_SCREENSAVER_STATE_ON || state == XCB_SCREENSAVER_STATE_CYCLE;
            woke = woke || (state_->saverOn && state == XCB_SCREENSAVER_STATE_OFF);
            state_->saverOn = on;
        }
        std::free(event);
    }
    tellLater(changed, woke);
}

void X11ScreenNotices::tellLater(bool screensChanged, bool screensWoke) {
    // One notice for a burst of events, told after the toolkit's own connection has had its turn with
    // them, so that whoever reads the screens on the notice reads them new.
    const bool scheduled = changePending_ || wakePending_;
    changePending_ = changePending_ || screensChanged;
    wakePending_ = wakePending_ || screensWoke;
    if (scheduled || !(changePending_ || wakePending_)) {
        return;
    }
    QTimer::singleShot(0, context_.get(), [this] {
        const bool changed = std::exchange(changePending_, false);
        const bool woke = std::exchange(wakePending_, false);
        if (woke) {
            workspace_.screensDidWake.emit();
        }
        if (changed) {
            workspace_.screenParametersChanged.emit();
        }
    });
}

} // namespace velto
