#pragma once
// The workspace notices logind gives, told through a workspace's signals: waking from sleep (PrepareForSleep
// with false) and this session becoming the active one again (its Active property turning true, as after a
// switch back from another user's session). Watched on the Qt event loop through the system bus's socket;
// nothing blocks the main thread once it is made. Main thread only; owned by the platform, which keeps the
// workspace alive longer.

#include <memory>
#include <string>

#include <systemd/sd-bus.h>

class QSocketNotifier;

namespace velto {

class Workspace;

class LogindNotices final {
public:
    // None without a system bus to watch. busAddress: the bus to use in place of the system bus.
    static std::unique_ptr<LogindNotices> create(Workspace& workspace, const std::string& busAddress = {});
    ~LogindNotices();
    LogindNotices(const LogindNotices&) = delete;
    LogindNotices& operator=(const LogindNotices&) = delete;

private:
    LogindNotices(Workspace& workspace, sd_bus* bus);
    bool watchSession();
    void process();
    static int onPrepareForSleep(sd_bus_message* message, void* self, sd_bus_error* error);
    static int onSessionProperties(sd_bus_message* message, void* self, sd_bus_error* error);

    Workspace& workspace_;
    sd_bus* bus_;
    sd_bus_slot* sleepSlot_ = nullptr;
    sd_bus_slot* sessionSlot_ = nullptr;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace velto
