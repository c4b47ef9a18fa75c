#include "Platform/Linux/LinuxWorkspace.hpp"

#include "Platform/Linux/DesktopApplications.hpp"
#include "Platform/Linux/DesktopEntry.hpp"
#include "Platform/Linux/InstanceRegistry.hpp"
#include "Platform/Linux/LinuxBundles.hpp"
#include "Platform/Linux/LinuxProcesses.hpp"
#include "Platform/Linux/MimeAssociations.hpp"
#include "Platform/Linux/PosixFiles.hpp"

#include <csignal>
#include <cstdlib>
#include <set>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QUrl>

#include <unistd.h>

namespace velto {

LinuxWorkspace::LinuxWorkspace(Executor& mainThread, TaskRunner& shell, LinuxProcesses& processes,
                               InstanceRegistry& instances, std::string opener, std::string sessionBusAddress)
    : mainThread_(mainThread), shell_(shell), processes_(processes), instances_(instances),
      opener_(std::move(opener)), sessionBusAddress_(std::move(sessionBusAddress)) {}

LinuxWorkspace::~LinuxWorkspace() = default;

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

// The program and arguments an entry starts, with the file or URL to open when there is one; none when it
// cannot start anything.
std::optional<ProcessRequest> entryRequest(const DesktopEntry& entry, const std::string& searchPath,
                                           const std::string* target = nullptr) {
    if (!entry.exec) {
        return std::nullopt;
    }
    auto arguments = DesktopEntry::splitExec(*entry.exec, target);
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

std::optional<ProcessRequest> desktopEntryRequest(const std::string& path, const std::string& searchPath) {
    auto bytes = PosixFiles::read(path, maximumDesktopEntrySize);
    if (!bytes) {
        return std::nullopt;
    }
    auto entry = DesktopEntry::parse(*bytes);
    return entry ? entryRequest(*entry, searchPath) : std::nullopt;
}

std::string currentSearchPath() {
    const char* path = std::getenv("PATH");
    return path ? path : "/bin:/usr/bin";
}

// Entries are read again when the answer may be this old: installing an application shows within that.
constexpr std::int64_t entriesLifetime = 10'000'000'000;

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
    std::string searchPath = currentSearchPath();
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
    QStringList uris;
    std::vector<std::string> files;
    for (const auto& path : paths) {
        if (!path.empty()) {
            uris.push_back(QString::fromUtf8(QUrl::fromLocalFile(QString::fromStdString(path)).toEncoded()));
            files.push_back(path);
        }
    }
    if (files.empty()) {
        return;
    }
    auto bus = sessionBusAddress_.empty()
                   ? QDBusConnection::sessionBus()
                   : QDBusConnection::connectToBus(QString::fromStdString(sessionBusAddress_),
                                                   QStringLiteral("velto-workspace ") +
                                                       QString::fromStdString(sessionBusAddress_));
    if (!bus.isConnected()) {
        openFolders(files);
        return;
    }
    auto message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    message << uris << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, revealTimeoutMilliseconds));
    std::weak_ptr<bool> alive = alive_;
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [this, alive, files](QDBusPendingCallWatcher* call) {
                         call->deleteLater();
                         // Without a file manager that answers, the folders at least.
                         if (call->isError() && alive.lock()) {
                             openFolders(files);
                         }
                     });
}

void LinuxWorkspace::openFolders(const std::vector<std::string>& paths) {
    std::set<std::string> folders;
    for (const auto& path : paths) {
        auto folder = PosixFiles::parentDirectory(path);
        if (folders.insert(folder).second) {
            open(folder, {});
        }
    }
}

const DesktopApplications& LinuxWorkspace::applications() const {
    const auto now = mainThread_.now();
    if (!applications_ || now - applicationsRead_ > entriesLifetime) {
        applications_ = std::make_shared<DesktopApplications>(
            DesktopApplications::read(LinuxBundles().platformApplicationPaths()));
        applicationsRead_ = now;
    }
    return *applications_;
}

std::optional<std::string> LinuxWorkspace::applicationForURL(const std::string& url) const {
    auto* application = MimeAssociations::defaultApplication(MimeAssociations::typeOf(url), applications(),
                                                             MimeAssociations::listFiles());
    return application ? std::optional<std::string>(application->path) : std::nullopt;
}

std::optional<std::string> LinuxWorkspace::applicationPath(const std::string& bundleIdentifier) const {
    auto* application = applications().withId(bundleIdentifier);
    return application ? std::optional<std::string>(application->path) : std::nullopt;
}

void LinuxWorkspace::open(const std::string& target, std::function<void(bool)> completion) {
    // Read here, on the main thread, where the environment is not being changed under the read.
    const bool hasOpener = ::access(opener_.c_str(), X_OK) == 0;
    std::string searchPath = currentSearchPath();
    auto lists = MimeAssociations::listFiles();
    auto entryPaths = LinuxBundles().platformApplicationPaths();
    postTaskAndReply(
        shell_, mainThread_,
        [&processes = processes_, opener = opener_, hasOpener, target, searchPath = std::move(searchPath),
         lists = std::move(lists), entryPaths = std::move(entryPaths)] {
            if (hasOpener) {
                ProcessRequest request;
                request.executable = opener;
                request.arguments = {target};
                request.stdinFromNullDevice = true;
                // The opener's output is not read: an application it starts may keep the streams open for
                // hours.
                auto result = processes.runDiscardingOutput(request);
                return result.started && result.status == 0;
            }
            // No opener installed: the desktop's handler for the type, started with the target as its one
            // file or URL.
            auto applications = DesktopApplications::read(entryPaths);
            auto* handler =
                MimeAssociations::defaultApplication(MimeAssociations::typeOf(target), applications, lists);
            auto request = handler ? entryRequest(handler->entry, searchPath, &target) : std::nullopt;
            return request && processes.runDiscardingOutput(*request).started;
        },
        [completion = std::move(completion)](bool opened) {
            if (completion) {
                completion(opened);
            }
        });
}

} // namespace velto
