#include "Platform/Linux/InstanceRegistry.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace velto {

namespace {

// Seconds since 1970 at which the machine booted; 0 when unknown.
std::int64_t bootTime() {
    std::ifstream stat("/proc/stat");
    std::string key;
    while (stat >> key) {
        if (key == "btime") {
            std::int64_t seconds = 0;
            stat >> seconds;
            return seconds;
        }
        stat.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return 0;
}

int openProcess(int pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

bool sendThroughDescriptor(int pidfd, int sig) {
    return ::syscall(SYS_pidfd_send_signal, pidfd, sig, nullptr, 0) == 0;
}

std::optional<int> pidFromName(const std::string& name) {
    if (name.empty() || name.size() > 10 ||
        !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    long value = std::strtol(name.c_str(), nullptr, 10);
    if (value <= 0 || value > 0x3FFFFF) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

} // namespace

InstanceRegistry::InstanceRegistry(std::string folder, std::string bundleIdentifier, std::string name)
    : folder_(std::move(folder)), bundleIdentifier_(std::move(bundleIdentifier)), name_(std::move(name)) {}

InstanceRegistry::~InstanceRegistry() {
    if (lockFd_ >= 0) {
        ::unlink(lockPath_.c_str());
        ::close(lockFd_);
    }
}

std::string InstanceRegistry::defaultFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        return std::string(runtime) + "/velto";
    }
    return "/tmp/velto-" + std::to_string(::getuid());
}

bool InstanceRegistry::folderIsSafe() const {
    struct stat info {};
    if (::lstat(folder_.c_str(), &info) != 0) {
        return false;
    }
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 022) == 0;
}

bool InstanceRegistry::registerCurrentProcess() {
    VELTO_CHECK_SEQUENCE(sequence_);
    if (lockFd_ >= 0) {
        return true;
    }
    ::mkdir(folder_.c_str(), 0700);
    if (!folderIsSafe()) {
        return false;
    }
    int pid = static_cast<int>(::getpid());
    auto path = folder_ + "/" + std::to_string(pid);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    lockFd_ = fd;
    lockPath_ = path;
    return true;
}

std::optional<std::uint64_t> InstanceRegistry::startTime(int pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The command name sits in parentheses and may itself hold spaces and parentheses: fields start after
    // the last ")".
    auto close = text.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    // After the name: state (3), then fields 4 to 21, then the start time (22).
    for (int index = 3; index <= 22 && fields >> field; ++index) {
        if (index == 22) {
            char* end = nullptr;
            auto value = std::strtoull(field.c_str(), &end, 10);
            if (end && *end == '\0') {
                return value;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::chrono::system_clock::time_point> InstanceRegistry::launchDate(std::uint64_t startTime) {
    static const std::int64_t booted = bootTime();
    if (booted <= 0) {
        return std::nullopt;
    }
    const long ticks = ::sysconf(_SC_CLK_TCK) > 0 ? ::sysconf(_SC_CLK_TCK) : 100;
    auto millis = static_cast<std::int64_t>(startTime) * 1000 / ticks;
    return std::chrono::system_clock::time_point(std::chrono::seconds(booted)) +
           std::chrono::milliseconds(millis);
}

std::uint64_t InstanceRegistry::instanceNumber(int pid, std::uint64_t startTime) {
    return (startTime << 22) | (static_cast<std::uint64_t>(pid) & 0x3FFFFF);
}

std::vector<RunningApp> InstanceRegistry::instances() const {
    std::vector<RunningApp> list;
    if (!folderIsSafe()) {
        return list;
    }
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir) {
        return list;
    }
    int own = static_cast<int>(::getpid());
    while (auto* entry = ::readdir(dir)) {
        auto pid = pidFromName(entry->d_name);
        if (!pid) {
            continue;
        }
        auto path = folder_ + "/" + entry->d_name;
        bool live = *pid == own && lockFd_ >= 0;
        if (!live) {
            int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            if (fd < 0) {
                continue;
            }
            if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
                // Nobody holds it: that instance has ended. Remove what it left behind.
                ::unlink(path.c_str());
            } else if (errno == EWOULDBLOCK) {
                live = true;
            }
            ::close(fd);
        }
        if (!live) {
            continue;
        }
        auto started = startTime(*pid);
        if (!started) {
            continue;
        }
        auto app = std::make_shared<RunningApplication>();
        app->instance = instanceNumber(*pid, *started);
        app->processIdentifier = *pid;
        app->bundleIdentifier = bundleIdentifier_;
        app->localizedName = name_;
        app->activationPolicy = ActivationPolicy::accessory;
        app->launchDate = launchDate(*started);
        list.push_back(std::move(app));
    }
    ::closedir(dir);
    std::sort(list.begin(), list.end(),
              [](const RunningApp& a, const RunningApp& b) { return a->launchDate < b->launchDate; });
    return list;
}

bool InstanceRegistry::isRunning(const RunningApplication& app) const {
    auto started = startTime(app.processIdentifier);
    return started && instanceNumber(app.processIdentifier, *started) == app.instance;
}

bool InstanceRegistry::signal(const RunningApplication& app, int sig) const {
    int pidfd = openProcess(app.processIdentifier);
    if (pidfd < 0) {
        return false;
    }
    // Checked after the descriptor is open: if the identifier was reused before, the start time differs; if
    // it is reused after, the descriptor still refers to the ended process and the signal goes nowhere.
    bool sent = isRunning(app) && sendThroughDescriptor(pidfd, sig);
    ::close(pidfd);
    return sent;
}

} // namespace velto
