#include "Platform/Linux/LogindNotices.hpp"

#include "Platform/Workspace.hpp"

#include <cstdlib>
#include <cstring>

#include <QSocketNotifier>

#include <systemd/sd-bus.h>
#include <unistd.h>

namespace velto {

namespace {

constexpr const char* service = "org.freedesktop.login1";
constexpr const char* managerPath = "/org/freedesktop/login1";
constexpr const char* managerInterface = "org.freedesktop.login1.Manager";

} // namespace

std::unique_ptr<LogindNotices> LogindNotices::create(Workspace& workspace, const std::string& busAddress) {
    sd_bus* bus = nullptr;
    if (busAddress.empty()) {
        if (sd_bus_open_system(&bus) < 0) {
            return nullptr;
        }
    } else {
        if (sd_bus_new(&bus) < 0) {
            return nullptr;
        }
        if (sd_bus_set_address(bus, busAddress.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 ||
            sd_bus_start(bus) < 0) {
            sd_bus_unref(bus);
            return nullptr;
        }
    }
    std::unique_ptr<LogindNotices> notices(new LogindNotices(workspace, bus));
    if (sd_bus_match_signal(bus, &notices->sleepSlot_, service, managerPath, managerInterface,
                            "PrepareForSleep", &LogindNotices::onPrepareForSleep, notices.get()) < 0) {
        return nullptr;
    }
    // Without a session of its own (a service, a test), waking is still told.
    notices->watchSession();
    notices->notifier_ = std::make_unique<QSocketNotifier>(sd_bus_get_fd(bus), QSocketNotifier::Read);
    QObject::connect(notices->notifier_.get(), &QSocketNotifier::activated, notices->notifier_.get(),
                     [raw = notices.get()] { raw->process(); });
    notices->process();
    return notices;
}

LogindNotices::LogindNotices(Workspace& workspace, sd_bus* bus) : workspace_(workspace), bus_(bus) {}

LogindNotices::~LogindNotices() {
    notifier_.reset();
    sd_bus_slot_unref(sessionSlot_);
    sd_bus_slot_unref(sleepSlot_);
    sd_bus_flush_close_unref(bus_);
}

bool LogindNotices::watchSession() {
    // The session named by the environment, else the one holding this process. One call at start-up, before
    // the loop runs.
    sd_bus_message* reply = nullptr;
    sd_bus_error error{}; // what SD_BUS_ERROR_NULL spells as a C compound literal
    const char* id = std::getenv("XDG_SESSION_ID");
    int result = id && *id
                     ? sd_bus_call_method(bus_, service, managerPath, managerInterface, "GetSession", &error,
                                          &reply, "s", id)
                     : sd_bus_call_method(bus_, service, managerPath, managerInterface, "GetSessionByPID",
                                          &error, &reply, "u", static_cast<std::uint32_t>(::getpid()));
    sd_bus_error_free(&error);
    const char* path = nullptr;
    if (result < 0 || sd_bus_message_read(reply, "o", &path) < 0 || !path) {
        sd_bus_message_unref(reply);
        return false;
    }
    result = sd_bus_match_signal(bus_, &sessionSlot_, service, path, "org.freedesktop.DBus.Properties",
                                 "PropertiesChanged", &LogindNotices::onSessionProperties, this);
    sd_bus_message_unref(reply);
    return result >= 0;
}

void LogindNotices::process() {
    // Everything that has arrived, then back to the loop.
    while (sd_bus_process(bus_, nullptr) > 0) {
    }
}

int LogindNotices::onPrepareForSleep(sd_bus_message* message, void* self, sd_bus_error*) {
    int sleeping = 0;
    if (sd_bus_message_read(message, "b", &sleeping) >= 0 && !sleeping) {
        static_cast<LogindNotices*>(self)->workspace_.didWake.emit();
    }
    return 0;
}

int LogindNotices::onSessionProperties(sd_bus_message* message, void* self, sd_bus_error*) {
    const char* interface = nullptr;
    if (sd_bus_message_read(message, "s", &interface) < 0 || !interface ||
        std::strcmp(interface, "org.freedesktop.login1.Session") != 0) {
        return 0;
    }
    if (sd_bus_message_enter_container(message, 'a', "{sv}") < 0) {
        return 0;
    }
    while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
        const char* name = nullptr;
        if (sd_bus_message_read(message, "s", &name) < 0) {
            return 0;
        }
        if (name && std::strcmp(name, "Active") == 0) {
            int active = 0;
            if (sd_bus_message_enter_container(message, 'v', "b") >= 0 &&
                sd_bus_message_read(message, "b", &active) >= 0 && active) {
                static_cast<LogindNotices*>(self)->workspace_.sessionDidBecomeActive.emit();
            }
            return 0;
        }
        if (sd_bus_message_skip(message, "v") < 0 || sd_bus_message_exit_container(message) < 0) {
            return 0;
        }
    }
    return 0;
}

} // namespace velto
