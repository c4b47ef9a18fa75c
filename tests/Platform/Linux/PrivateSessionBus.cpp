#include "Platform/Linux/PrivateSessionBus.hpp"

#include "Platform/Linux/LinuxTestSupport.hpp"

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace velto::test {

bool PrivateSessionBus::isAvailable() {
    return ::access("/usr/bin/dbus-daemon", X_OK) == 0;
}

std::unique_ptr<PrivateSessionBus> PrivateSessionBus::start() {
    if (!isAvailable()) {
        return nullptr;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return nullptr;
    }
    std::unique_ptr<PrivateSessionBus> bus(new PrivateSessionBus);
    bus->daemon_ = spawnProcess({"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile",
                                 "--print-address=" + std::to_string(fds[1])},
                                {"PATH=/usr/bin:/bin"}, {fds[1]});
    ::close(fds[1]);
    std::string address;
    pollfd entry{fds[0], POLLIN, 0};
    while (bus->daemon_ > 0 && address.find('\n') == std::string::npos && ::poll(&entry, 1, 20000) > 0) {
        char buffer[256];
        const auto n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        address.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    if (auto end = address.find('\n'); end != std::string::npos) {
        address.resize(end);
    }
    if (address.empty()) {
        return nullptr;
    }
    bus->address_ = address;
    return bus;
}

PrivateSessionBus::~PrivateSessionBus() {
    for (int pid : mocks_) {
        stopProcess(pid);
    }
    stopProcess(daemon_);
}

bool PrivateSessionBus::mock(const std::string& name, const std::string& path, const std::string& interface,
                             const std::vector<std::pair<std::string, std::string>>& methods,
                             const std::string& logPath) {
    const int pid = spawnProcess({"/usr/bin/python3", "-m", "dbusmock", "-l", logPath, name, path, interface},
                                 {"PATH=/usr/bin:/bin", "DBUS_SESSION_BUS_ADDRESS=" + address_});
    if (pid <= 0) {
        return false;
    }
    mocks_.push_back(pid);
    if (!waitForName(name)) {
        return false;
    }
    auto connection =
        QDBusConnection::connectToBus(QString::fromStdString(address_),
                                      QStringLiteral("velto-test-mock ") + QString::fromStdString(address_));
    for (const auto& [method, signature] : methods) {
        auto message = QDBusMessage::createMethodCall(
            QString::fromStdString(name), QString::fromStdString(path),
            QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddMethod"));
        message << QString::fromStdString(interface) << QString::fromStdString(method)
                << QString::fromStdString(signature) << QString() << QString();
        if (connection.call(message).type() == QDBusMessage::ErrorMessage) {
            return false;
        }
    }
    return true;
}

bool PrivateSessionBus::waitForName(const std::string& name) {
    auto connection =
        QDBusConnection::connectToBus(QString::fromStdString(address_),
                                      QStringLiteral("velto-test-mock ") + QString::fromStdString(address_));
    for (int i = 0; i < 1000; ++i) {
        if (connection.interface()->isServiceRegistered(QString::fromStdString(name)).value()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool PrivateSessionBus::mockTemplate(const std::string& templateName, const std::string& busName) {
    const int pid = spawnProcess({"/usr/bin/python3", "-m", "dbusmock", "--template", templateName},
                                 {"PATH=/usr/bin:/bin", "DBUS_SYSTEM_BUS_ADDRESS=" + address_,
                                  "DBUS_SESSION_BUS_ADDRESS=" + address_});
    if (pid <= 0) {
        return false;
    }
    mocks_.push_back(pid);
    return waitForName(busName);
}

} // namespace velto::test
