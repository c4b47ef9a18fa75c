#include "Platform/Linux/LinuxApplication.hpp"

#include "Platform/Linux/LinuxProcesses.hpp"

#include <QCoreApplication>
#include <climits>
#include <fstream>
#include <iterator>
#include <map>

#include <unistd.h>

namespace velto {

namespace {

// The file the kernel runs for this process. When the program was replaced on disk since it started (an
// upgrade), the link names the gone file; the link itself still reaches the running build.
std::string runningExecutable() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) {
        return {};
    }
    std::string resolved(path, static_cast<std::size_t>(n));
    if (resolved.front() != '/' || ::access(resolved.c_str(), X_OK) != 0) {
        return "/proc/self/exe";
    }
    return resolved;
}

} // namespace

const char* const LinuxApplication::version = VELTO_VERSION;

std::optional<std::string> LinuxApplication::infoValue(const std::string& key) const {
    static const std::map<std::string, std::string> info = [] {
        std::map<std::string, std::string> values = {
            {"CFBundleIdentifier", identifier},
            {"CFBundleName", "Velto"},
            {"CFBundleShortVersionString", version},
        };
        // A build without a feed has no address at all, rather than an empty one.
        if (std::string feed = VELTO_UPDATE_FEED_URL; !feed.empty()) {
            values.emplace("UpdateFeedURL", std::move(feed));
        }
        return values;
    }();
    auto it = info.find(key);
    if (it == info.end()) {
        return std::nullopt;
    }
    return it->second;
}

void LinuxApplication::terminate() {
    if (QCoreApplication::instance()) {
        QCoreApplication::quit();
    }
}

std::vector<std::string> LinuxApplication::commandLineArguments(const std::string& commandLine) {
    std::vector<std::string> arguments;
    std::size_t begin = 0;
    while (begin < commandLine.size()) {
        std::size_t end = commandLine.find('\0', begin);
        if (end == std::string::npos) {
            end = commandLine.size();
        }
        arguments.emplace_back(commandLine, begin, end - begin);
        begin = end + 1;
    }
    if (!arguments.empty()) {
        arguments.erase(arguments.begin());
    }
    return arguments;
}

std::optional<ProcessRequest> LinuxApplication::newInstanceRequest() {
    ProcessRequest request;
    request.executable = runningExecutable();
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    if (request.executable.empty() || !file) {
        return std::nullopt;
    }
    const std::string commandLine{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad() || commandLine.empty()) {
        return std::nullopt;
    }
    request.arguments = commandLineArguments(commandLine);
    // Not tied to whatever terminal this one reads from.
    request.stdinFromNullDevice = true;
    return request;
}

bool LinuxApplication::canStartNewInstance() const {
    return processes_ != nullptr && newInstanceRequest().has_value();
}

bool LinuxApplication::startNewInstance() {
    if (processes_ == nullptr) {
        return false;
    }
    auto request = newInstanceRequest();
    return request && processes_->start(*request).has_value();
}

} // namespace velto
