#pragma once
// A session bus of the test's own (dbus-daemon), and python-dbusmock services on it; all stopped with it.

#include <memory>
#include <string>
#include <vector>

namespace velto::test {

class PrivateSessionBus {
public:
    // None when dbus-daemon cannot be started here.
    static std::unique_ptr<PrivateSessionBus> start();
    static bool isAvailable();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    const std::string& address() const { return address_; }

    // Runs a dbusmock object under this name and path with this interface, logging its calls to logPath;
    // answers once the name is on the bus and each method (name, input signature) is added.
    bool mock(const std::string& name, const std::string& path, const std::string& interface,
              const std::vector<std::pair<std::string, std::string>>& methods, const std::string& logPath);

    // Runs one of dbusmock's templates as if this bus were the system bus; answers once busName is on it.
    bool mockTemplate(const std::string& templateName, const std::string& busName);

private:
    bool waitForName(const std::string& name);

    PrivateSessionBus() = default;
    int daemon_ = 0;
    std::vector<int> mocks_;
    std::string address_;
};

} // namespace velto::test
