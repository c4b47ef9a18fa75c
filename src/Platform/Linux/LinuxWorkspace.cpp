#include "Platform/Linux/LinuxWorkspace.hpp"

#include "Platform/Linux/DesktopEntry.hpp"
#include "Platform/Linux/InstanceRegistry.hpp"
#include "Platform/Linux/LinuxProcesses.hpp"
#include "Platform/Linux/PosixFiles.hpp"

#include <csignal>
#include <cstdlib>
#include <set>

namespace velto {

LinuxWorkspace::LinuxWorkspace(Executor& mainThread, TaskRunner& shell, LinuxProcesses& processes,
                               InstanceRegistry& instances, std::string opener)
    : mainThread_(mainThread), shell_(shell), processes_(processes), instances_(instances),
      opener_(std::move(opener)) {}

std::vector<RunningApp> LinuxWorkspace::runningApplications() const {
    return instances_.instances();
}

RunningApp LinuxWorkspace::refreshed(const RunningApp& app) const {
    return app && instances_.isRunning(*app) ? app : nullptr;
}

bool LinuxWorkspace::terminate(const RunningApp& app) {
    return app && instances_.signal(*app, SIGTERM);
}

bool LinuxWorkspace::forceTerminate(const RunningApp& app) {
    return app && instances_.signal(*app, SIGKILL);
}

int LinuxWorkspace::currentProcessIdentifier() const {
    return processes_.currentProcessIdentifier();
}

void LinuxWorkspace::openURL(const std::string& url, std::function<void(bool)> completion) {
    open(url, std::move(completion));
}

void LinuxWorkspace::openFile(const std::string& path, std::function<void(bool)> completion) {
    open(path, std::move(completion));
}

namespace {

constexpr std::size_t maximumDesktopEntrySize = 1u << 20;

// The program and arguments an entry starts; none when it cannot start anything.
std::optional<ProcessRequest> desktopEntryRequest(const std::string& path, const std::string& searchPath) {
    auto bytes = PosixFiles::read(path, maximumDesktopEntrySize);
    if (!bytes) {
        return std::nullopt;
    }
    auto entry = DesktopEntry::parse(*bytes);
    if (!entry || !entry->exec) {
        return std::nullopt;
    }
    auto arguments = DesktopEntry::splitExec(*entry->exec);
    if (!arguments) {
        return std::nullopt;
    }
    auto program = DesktopEntry::findProgram(arguments->front(), searchPath);
    if (!program) {
        return std::nullopt;
    }
    ProcessRequest request;
    request.executable = std::move(*program);
    request.arguments.assign(arguments->begin() + 1, arguments->end());
    request.stdinFromNullDevice = true;
    return request;
}

} // namespace

void LinuxWorkspace::openApplication(const std::string& bundlePath, const OpenConfiguration&,
                                     std::function<void(bool)> completion) {
    if (!bundlePath.ends_with(".desktop")) {
        if (completion) {
            mainThread_.post([completion = std::move(completion)] { completion(false); });
        }
        return;
    }
    // Read here, on the main thread, where the environment is not being changed under the read.
    const char* path = std::getenv("PATH");
    std::string searchPath = path ? path : "/bin:/usr/bin";
    postTaskAndReply(
        shell_, mainThread_,
        [&processes = processes_, bundlePath, searchPath = std::move(searchPath)] {
            auto request = desktopEntryRequest(bundlePath, searchPath);
            // Started is launched: the application runs on, and the launcher's reaper waits for it.
            return request && processes.start(*request).has_value();
        },
        [completion = std::move(completion)](bool started) {
            if (completion) {
                completion(started);
            }
        });
}

void LinuxWorkspace::revealFiles(const std::vector<std::string>& paths) {
    std::set<std::string> folders;
    for (const auto& path : paths) {
        if (path.empty()) {
            continue;
        }
        auto folder = PosixFiles::parentDirectory(path);
        if (folders.insert(folder).second) {
            open(folder, {});
        }
    }
}

void LinuxWorkspace::open(const std::string& target, std::function<void(bool)> completion) {
    ProcessRequest request;
    request.executable = opener_;
    request.arguments = {target};
    request.stdinFromNullDevice = true;
    // The opener's output is not read: an application it starts may keep the streams open for hours.
    postTaskAndReply(
        shell_, mainThread_,
        [&processes = processes_, request] {
            auto result = processes.runDiscardingOutput(request);
            return result.started && result.status == 0;
        },
        [completion = std::move(completion)](bool opened) {
            if (completion) {
                completion(opened);
            }
        });
}

} // namespace velto
