#pragma once
// Real D-Bus services for the tests of the desktop backends, each started by the test and stopped with it:
// a private bus (its own dbus-daemon, never the user's, with no service activation), and mock services on it
// (python3-dbusmock, run with the system interpreter) whose method calls are logged and read back.

#include <QDBusConnection>

#include <string>
#include <vector>

#include <sys/types.h>

namespace velto::test {

// A bus of its own on a socket in a private folder; the daemon is stopped with the object.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const std::string& address() const { return address_; }
    // A connection of this test's own to the bus (Qt's process-wide buses are never touched).
    QDBusConnection connect() const;

private:
    std::string folder_;
    std::string address_;
    std::string connectionName_;
    pid_t daemon_ = -1;
};

// One python3-dbusmock process on a bus: a template (arguments such as {"--template", "logind"}) or a bare
// name, path and interface. It is taken as a system-bus service when system is true (the bus is the same
// private one either way). Stopped with the object.
class DBusMock {
public:
    DBusMock(const PrivateBus& bus, bool system, std::vector<std::string> arguments);
    ~DBusMock();
    DBusMock(const DBusMock&) = delete;
    DBusMock& operator=(const DBusMock&) = delete;

    // The calls logged so far, as "Method arg1 arg2" in Python's notation ("Suspend True").
    std::vector<std::string> calls() const;
    // A call of the mock's control interface on one of its objects; false when it failed.
    bool control(const std::string& path, const char* method, const QVariantList& arguments) const;

private:
    const PrivateBus& bus_;
    std::string service_;
    std::string log_;
    pid_t process_ = -1;
};

} // namespace velto::test
