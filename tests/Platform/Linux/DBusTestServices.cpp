#include "Platform/Linux/DBusTestServices.hpp"

#include "Platform/Linux/LinuxTestSupport.hpp"

#include "ChildLifetime.hpp"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velto::test {

namespace {

std::atomic<int> connections{0};

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment,
            int standardOutput) {
    std::vector<char*> args;
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        environment.emplace_back(*e);
    }
    for (const auto& e : extraEnvironment) {
        environment.push_back(e);
    }
    std::vector<char*> envp;
    for (const auto& e : environment) {
        envp.push_back(const_cast<char*>(e.c_str()));
    }
    envp.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error("cannot start " + argv[0]);
    }
    if (pid == 0) {
        // A test that dies takes its services with it: nothing is left running.
        ChildLifetime::bindToParent(parent);
        if (standardOutput >= 0) {
            ::dup2(standardOutput, 1);
        }
        ::execve(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

void stop(pid_t pid) {
    if (pid <= 0) {
        return;
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

} // namespace

PrivateBus::PrivateBus() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velto-bus-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("no folder for the bus");
    }
    folder_ = pattern;
    // No service folders: nothing is ever activated on this bus behind the test's back.
    const std::string config = folder_ + "/bus.conf";
    std::ofstream(config)
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
           "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>session</type><listen>unix:dir="
        << folder_
        << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
           "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
           "<allow own=\"*\"/></policy></busconfig>\n";
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("no pipe");
    }
    daemon_ = spawn({"/usr/bin/dbus-daemon", "--config-file=" + config, "--print-address=1", "--nofork"}, {},
                    pipe[1]);
    ::close(pipe[1]);
    std::string line;
    char c;
    while (::read(pipe[0], &c, 1) == 1 && c != '\n') {
        line += c;
    }
    ::close(pipe[0]);
    if (line.empty()) {
        stop(daemon_);
        throw std::runtime_error("the bus did not start");
    }
    address_ = line;
    connectionName_ = "velto-test-bus-" + std::to_string(++connections);
    ensureApplication();
}

PrivateBus::~PrivateBus() {
    QDBusConnection::disconnectFromBus(QString::fromStdString(connectionName_));
    stop(daemon_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

QDBusConnection PrivateBus::connect() const {
    return QDBusConnection::connectToBus(QString::fromStdString(address_),
                                         QString::fromStdString(connectionName_));
}

DBusMock::DBusMock(const PrivateBus& bus, bool system, std::vector<std::string> arguments) : bus_(bus) {
    static std::atomic<int> count{0};
    log_ = (std::filesystem::temp_directory_path() /
            ("velto-dbusmock-" + std::to_string(::getpid()) + "-" + std::to_string(++count) + ".log"))
               .string();
    std::vector<std::string> argv = {
        "/usr/bin/python3", "-m", "dbusmock", system ? "--system" : "--session", "-l", log_};
    bool isTemplate = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--template") {
            isTemplate = true;
        }
    }
    if (!isTemplate) {
        for (const auto& a : arguments) {
            if (a.rfind("-", 0) != 0) {
                service_ = a; // the first bare argument is the name
                break;
            }
        }
    }
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    process_ = spawn(
        argv, {"DBUS_SYSTEM_BUS_ADDRESS=" + bus.address(), "DBUS_SESSION_BUS_ADDRESS=" + bus.address()}, -1);
    if (isTemplate) {
        // The template's own name: the last word of the template is looked up by the test instead.
        for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
            if (arguments[i] == "--template") {
                static const std::pair<const char*, const char*> names[] = {
                    {"logind", "org.freedesktop.login1"},
                    {"networkmanager", "org.freedesktop.NetworkManager"},
                    {"bluez5", "org.bluez"},
                    {"gnome_screensaver", "org.gnome.ScreenSaver"},
                    {"notification_daemon", "org.freedesktop.Notifications"},
                };
                for (const auto& [name, service] : names) {
                    if (arguments[i + 1] == name) {
                        service_ = service;
                    }
                }
            }
        }
    }
    auto connection = bus.connect();
    const bool up = processEventsUntil(
        [&] {
            if (connection.interface()->isServiceRegistered(QString::fromStdString(service_))) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return false;
        },
        std::chrono::seconds(20));
    if (!up) {
        stop(process_);
        throw std::runtime_error("the mock " + service_ + " did not start");
    }
}

DBusMock::~DBusMock() {
    stop(process_);
    std::error_code ec;
    std::filesystem::remove(log_, ec);
}

std::vector<std::string> DBusMock::calls() const {
    std::vector<std::string> calls;
    std::ifstream in(log_);
    std::string line;
    while (std::getline(in, line)) {
        const auto space = line.find(' ');
        if (space != std::string::npos) {
            calls.push_back(line.substr(space + 1));
        }
    }
    return calls;
}

bool DBusMock::control(const std::string& path, const char* method, const QVariantList& arguments) const {
    auto call = QDBusMessage::createMethodCall(QString::fromStdString(service_), QString::fromStdString(path),
                                               "org.freedesktop.DBus.Mock", method);
    call.setArguments(arguments);
    return bus_.connect().call(call).type() == QDBusMessage::ReplyMessage;
}

} // namespace velto::test
