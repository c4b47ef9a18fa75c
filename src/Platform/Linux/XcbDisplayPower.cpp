#include "Platform/Linux/XcbDisplayPower.hpp"

#include <cstdlib>

#include <xcb/dpms.h>
#include <xcb/xcb.h>

namespace velto {

ServiceOutcome XcbDisplayPower::turnOff() {
    if (!std::getenv("DISPLAY")) {
        return ServiceOutcome::unavailable;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection) {
            xcb_disconnect(connection);
        }
        return ServiceOutcome::unavailable;
    }
    ServiceOutcome outcome = ServiceOutcome::unavailable;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_dpms_id);
    if (extension && extension->present) {
        xcb_dpms_capable_reply_t* capable =
            xcb_dpms_capable_reply(connection, xcb_dpms_capable(connection), nullptr);
        if (capable && capable->capable) {
            // DPMS may be switched off in the server; forcing a level needs it on.
            xcb_dpms_enable(connection);
            xcb_generic_error_t* error = xcb_request_check(
                connection, xcb_dpms_force_level_checked(connection, XCB_DPMS_DPMS_MODE_OFF));
            outcome = error ? ServiceOutcome::failed : ServiceOutcome::done;
            std::free(error);
        }
        std::free(capable);
    }
    xcb_disconnect(connection);
    return outcome;
}

} // namespace velto
