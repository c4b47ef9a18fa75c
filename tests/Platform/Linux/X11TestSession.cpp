#include "Platform/Linux/X11TestSession.hpp"

#include "Platform/Linux/LinuxTestSupport.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

namespace velto::test {

struct X11TestSession::Connection {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    std::map<std::string, xcb_atom_t> atoms;
    std::set<std::uint32_t> closeRequests;

    ~Connection() {
        if (c) {
            xcb_disconnect(c);
        }
    }

    xcb_atom_t atom(const std::string& name) {
        if (auto it = atoms.find(name); it != atoms.end()) {
            return it->second;
        }
        auto reply = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
        xcb_atom_t value = reply ? reply->atom : 0;
        std::free(reply);
        atoms[name] = value;
        return value;
    }

    void pump() {
        while (auto* event = xcb_poll_for_event(c)) {
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->type == atom("WM_PROTOCOLS") &&
                    message->data.data32[0] == atom("WM_DELETE_WINDOW")) {
                    closeRequests.insert(message->window);
                }
            }
            std::free(event);
        }
    }

    std::vector<std::uint32_t> property32(xcb_window_t window, const std::string& name) {
        auto* reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
        std::vector<std::uint32_t> values;
        if (reply && reply->format == 32) {
            auto* data = static_cast<std::uint32_t*>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return values;
    }
};

bool X11TestSession::isAvailable() {
    return ::access("/usr/bin/Xvfb", X_OK) == 0 && ::access("/usr/bin/openbox", X_OK) == 0;
}

std::unique_ptr<X11TestSession> X11TestSession::start() {
    if (!isAvailable()) {
        return nullptr;
    }
    std::unique_ptr<X11TestSession> session(new X11TestSession);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return nullptr;
    }
    // The server picks a free display and writes its number to the pipe once it accepts connections.
    session->server_ = spawnProcess({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     "1280x800x24", "-nolisten", "tcp", "-noreset"},
                                    {"PATH=/usr/bin:/bin"}, {fds[1]});
    ::close(fds[1]);
    std::string number;
    pollfd entry{fds[0], POLLIN, 0};
    while (session->server_ > 0 && ::poll(&entry, 1, 20000) > 0) {
        char buffer[16];
        const auto n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        number.append(buffer, static_cast<std::size_t>(n));
        if (number.find('\n') != std::string::npos) {
            break;
        }
    }
    ::close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) {
        number.pop_back();
    }
    if (number.empty()) {
        return nullptr;
    }
    session->display_ = ":" + number;
    char home[] = "/tmp/velto-x11-test-XXXXXX";
    if (!::mkdtemp(home)) {
        return nullptr;
    }
    session->home_ = home;
    session->connection_ = std::make_unique<Connection>();
    auto& connection = *session->connection_;
    connection.c = xcb_connect(session->display_.c_str(), nullptr);
    if (xcb_connection_has_error(connection.c)) {
        return nullptr;
    }
    connection.root = xcb_setup_roots_iterator(xcb_get_setup(connection.c)).data->root;
    session->windowManager_ = spawnProcess(
        {"/usr/bin/openbox", "--sm-disable"},
        {"PATH=/usr/bin:/bin", "DISPLAY=" + session->display_, "HOME=" + session->home_,
         "XDG_CONFIG_HOME=" + session->home_ + "/config", "XDG_CACHE_HOME=" + session->home_ + "/cache"});
    // Ready once it manages a window: a probe shows up in its client list, then goes. A window mapped
    // while it is still starting may be passed over, so an unmanaged probe is replaced now and then.
    std::uint32_t probe = 0;
    for (int i = 0; i < 2000; ++i) {
        if (probe && i % 50 == 0) {
            session->destroyWindow(probe);
            probe = 0;
        }
        if (!probe && !connection.property32(connection.root, "_NET_SUPPORTING_WM_CHECK").empty()) {
            probe = session->createWindow(0, "probe", "Probe", "Probe");
        }
        if (probe) {
            auto clients = connection.property32(connection.root, "_NET_CLIENT_LIST");
            if (std::find(clients.begin(), clients.end(), probe) != clients.end()) {
                session->destroyWindow(probe);
                return session;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return nullptr;
}

X11TestSession::~X11TestSession() {
    for (int pid : applications_) {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    connection_.reset();
    stopProcess(windowManager_);
    stopProcess(server_);
    if (!home_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }
}

int X11TestSession::spawnApplication() {
    int pid = spawnProcess({"/bin/sleep", "600"}, {"PATH=/usr/bin:/bin"});
    if (pid > 0) {
        applications_.push_back(pid);
    }
    return pid;
}

int X11TestSession::reap(int pid) {
    std::erase(applications_, pid);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) {
        return 0;
    }
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

std::uint32_t X11TestSession::createWindow(int pid, const std::string& instanceName,
                                           const std::string& className, const std::string& title) {
    auto& k = *connection_;
    auto* c = k.c;
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t values[] = {0xFFFFFF, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, k.root, 100, 100, 400, 300, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    std::string wmClass = instanceName + '\0' + className + '\0';
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(wmClass.size()), wmClass.data());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, k.atom("_NET_WM_NAME"), k.atom("UTF8_STRING"), 8,
                        static_cast<std::uint32_t>(title.size()), title.data());
    const auto cardinalPid = static_cast<std::uint32_t>(pid);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, k.atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1,
                        &cardinalPid);
    const xcb_atom_t protocols[] = {k.atom("WM_DELETE_WINDOW")};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, k.atom("WM_PROTOCOLS"), XCB_ATOM_ATOM, 32, 1,
                        protocols);
    xcb_map_window(c, window);
    xcb_flush(c);
    return window;
}

void X11TestSession::destroyWindow(std::uint32_t window) {
    xcb_destroy_window(connection_->c, window);
    xcb_flush(connection_->c);
}

bool X11TestSession::receivedCloseRequest(std::uint32_t window) {
    connection_->pump();
    return connection_->closeRequests.erase(window) > 0;
}

std::optional<std::uint32_t> X11TestSession::rootCardinal(const std::string& atom) {
    auto values = connection_->property32(connection_->root, atom);
    if (values.empty()) {
        return std::nullopt;
    }
    return values.front();
}

std::vector<std::uint32_t> X11TestSession::rootWindows(const std::string& atom) {
    return connection_->property32(connection_->root, atom);
}

std::vector<std::string> X11TestSession::windowStates(std::uint32_t window) {
    std::vector<std::string> names;
    for (auto atom : connection_->property32(window, "_NET_WM_STATE")) {
        auto* reply =
            xcb_get_atom_name_reply(connection_->c, xcb_get_atom_name(connection_->c, atom), nullptr);
        if (reply) {
            names.emplace_back(xcb_get_atom_name_name(reply),
                               static_cast<std::size_t>(xcb_get_atom_name_name_length(reply)));
        }
        std::free(reply);
    }
    return names;
}

std::optional<std::uint32_t> X11TestSession::windowDesktop(std::uint32_t window) {
    auto values = connection_->property32(window, "_NET_WM_DESKTOP");
    if (values.empty()) {
        return std::nullopt;
    }
    return values.front();
}

void X11TestSession::moveToDesktop(std::uint32_t window, std::uint32_t desktop) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = connection_->atom("_NET_WM_DESKTOP");
    event.data.data32[0] = desktop;
    event.data.data32[1] = 2;
    xcb_send_event(connection_->c, 0, connection_->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection_->c);
}

} // namespace velto::test
