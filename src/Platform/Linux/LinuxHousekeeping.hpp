#pragma once
// Housekeeping on a Linux desktop: the trash emptied by the freedesktop.org Trash standard (home trash and
// each mounted volume's, on a file runner), removable drives unmounted then ejected or powered off through
// UDisks2 (the system's own disks are skipped), the file manager restarted only where it answers a quit
// request (GNOME Files), and the resolver cache flushed through systemd-resolved. There is no dock to
// restart: that answers unavailable.
//
// Nothing is cached: each request asks the services afresh and answers through its completion on the main
// thread. Main thread only; owned by the platform.

#include "Base/TaskRunner.hpp"
#include "Platform/Housekeeping.hpp"
// Before any Qt header: the core uses names that Qt defines as macros.
#include "Platform/Platform.hpp"

#include <QDBusConnection>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QObject;

namespace velto {

class LinuxHousekeeping final : public Housekeeping {
public:
    struct TrashPlaces {
        std::string homeTrash;                                // $XDG_DATA_HOME/Trash
        std::function<std::vector<std::string>()> volumeTops; // asked on the file runner
        unsigned uid = 0;
    };

    LinuxHousekeeping(QDBusConnection systemBus, QDBusConnection sessionBus, TrashPlaces trash,
                      TaskRunner& files, Executor& mainThread);
    ~LinuxHousekeeping() override;
    LinuxHousekeeping(const LinuxHousekeeping&) = delete;
    LinuxHousekeeping& operator=(const LinuxHousekeeping&) = delete;

    // On the process's buses, the user's trash under dataHome and the volumes mounted now.
    static std::unique_ptr<LinuxHousekeeping> create(const std::string& dataHome, TaskRunner& files,
                                                     Executor& mainThread);

    void emptyTrash(ServiceCompletion completion) override;
    void ejectAllDisks(ServiceCompletion completion) override;
    void restartFileManager(ServiceCompletion completion) override;
    void restartDock(ServiceCompletion completion) override;
    void flushDNS(ServiceCompletion completion) override;

private:
    QDBusConnection systemBus_;
    QDBusConnection sessionBus_;
    TrashPlaces trash_;
    TaskRunner& files_;
    Executor& mainThread_;
    std::unique_ptr<QObject> context_; // the calls in flight answer to it; gone with this object
};

} // namespace velto
