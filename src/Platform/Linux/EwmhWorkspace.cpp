#include "Platform/Linux/EwmhWorkspace.hpp"

#include "Platform/Bundles.hpp"
#include "Platform/Linux/InstanceRegistry.hpp"

#include <algorithm>
#include <climits>
#include <csignal>
#include <set>

#include <QSocketNotifier>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace velto {

namespace {

int openProcess(int pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

bool hasEnded(int pidfd) {
    pollfd entry{pidfd, POLLIN, 0};
    return ::poll(&entry, 1, 0) > 0;
}

std::optional<std::string> executableOf(int pid) {
    char path[PATH_MAX];
    const auto link = "/proc/" + std::to_string(pid) + "/exe";
    const auto n = ::readlink(link.c_str(), path, sizeof path - 1);
    if (n <= 0) {
        return std::nullopt;
    }
    return std::string(path, static_cast<std::size_t>(n));
}

constexpr std::int64_t entriesLifetime = 10'000'000'000;

// An application takes part in switching when one of its windows is an ordinary one the taskbar shows.
bool isRegularWindow(const X11Window& window) {
    return !window.skipsTaskbar &&
           (window.type == X11WindowType::normal || window.type == X11WindowType::dialog);
}

} // namespace

struct EwmhWorkspace::Tracked {
    RunningApp app;
    int pidfd = -1;
    std::unique_ptr<QSocketNotifier> exit;

    ~Tracked() {
        exit.reset();
        if (pidfd >= 0) {
            ::close(pidfd);
        }
    }
};

std::unique_ptr<EwmhWorkspace> EwmhWorkspace::create(Executor& mainThread, Workspace& opening,
                                                     InstanceRegistry& instances, const Bundles& bundles,
                                                     std::shared_ptr<RaiseRequests> raises,
                                                     const std::string& display) {
    auto connection = EwmhConnection::open(display);
    if (!connection) {
        return nullptr;
    }
    return std::make_unique<EwmhWorkspace>(std::move(connection), mainThread, opening, instances, bundles,
                                           std::move(raises));
}

std::unique_ptr<EwmhWorkspace> EwmhWorkspace::create(Executor& mainThread, std::unique_ptr<Workspace> opening,
                                                     InstanceRegistry& instances, const Bundles& bundles,
                                                     std::shared_ptr<RaiseRequests> raises) {
    auto workspace = create(mainThread, *opening, instances, bundles, std::move(raises));
    if (workspace) {
        workspace->ownedOpening_ = std::move(opening);
    }
    return workspace;
}

EwmhWorkspace::EwmhWorkspace(std::unique_ptr<EwmhConnection> connection, Executor& mainThread,
                             Workspace& opening, InstanceRegistry& instances, const Bundles& bundles,
                             std::shared_ptr<RaiseRequests> raises)
    : x_(std::move(connection)), mainThread_(mainThread), opening_(opening), instances_(instances),
      bundles_(bundles), raises_(raises ? std::move(raises) : std::make_shared<RaiseRequests>()),
      alive_(std::make_shared<bool>(true)) {
    update(false);
    if (auto front = frontmostApplication()) {
        frontmostInstance_ = front->instance;
    }
    x_->watch([this](EwmhConnection::RootChange change) {
        switch (change) {
        case EwmhConnection::RootChange::clientList:
            update(true);
            break;
        case EwmhConnection::RootChange::activeWindow:
            raises_->answered();
            activeWindowChanged();
            break;
        case EwmhConnection::RootChange::currentDesktop:
            activeSpaceDidChange.emit();
            break;
        }
    });
}

EwmhWorkspace::~EwmhWorkspace() = default;

const DesktopApplication* EwmhWorkspace::entryOf(const X11Window& window) const {
    // Read again now and then, so that an application installed since is known by its entry.
    const auto now = mainThread_.now();
    if (!entriesRead_ || now - entriesReadAt_ > entriesLifetime) {
        entries_ = DesktopApplications::read(bundles_.platformApplicationPaths());
        entriesRead_ = true;
        entriesReadAt_ = now;
    }
    if (window.applicationId) {
        // KDE may give a path; the id is its last part.
        auto id = *window.applicationId;
        if (auto slash = id.rfind('/'); slash != std::string::npos) {
            id = id.substr(slash + 1);
        }
        if (auto* entry = entries_.withId(id)) {
            return entry;
        }
    }
    return entries_.forWindowClass(window.instanceName, window.className);
}

void EwmhWorkspace::update(bool notify) const {
    const auto windows = x_->describe(x_->clientList());
    std::set<int> own{currentProcessIdentifier()};
    for (const auto& instance : instances_.instances()) {
        own.insert(instance->processIdentifier);
    }
    // One application per process, in the order of its first window.
    std::map<int, std::vector<const X11Window*>> byPid;
    std::vector<int> order;
    for (const auto& window : windows) {
        if (window.pid <= 0 || own.count(window.pid)) {
            continue;
        }
        auto& list = byPid[window.pid];
        if (list.empty()) {
            order.push_back(window.pid);
        }
        list.push_back(&window);
    }
    std::set<std::uint64_t> present;
    std::vector<RunningApp> launched;
    for (int pid : order) {
        const auto started = InstanceRegistry::startTime(pid);
        if (!started) {
            continue;
        }
        const auto instance = InstanceRegistry::instanceNumber(pid, *started);
        const auto& list = byPid[pid];
        auto app = std::make_shared<RunningApplication>();
        app->instance = instance;
        app->processIdentifier = pid;
        const DesktopApplication* entry = nullptr;
        for (const auto* window : list) {
            if ((entry = entryOf(*window))) {
                break;
            }
        }
        if (entry) {
            app->bundleIdentifier = entry->id;
            app->bundlePath = entry->path;
            app->iconPath = entry->entry.icon;
            auto known = tracked_.find(instance);
            if (known != tracked_.end() && known->second->app->bundlePath == entry->path) {
                app->localizedName = known->second->app->localizedName; // the entry is not read again
            } else {
                auto info = bundles_.infoDictionary(entry->path);
                const std::string* name = nullptr;
                if (info) {
                    if (auto it = info->find("CFBundleName"); it != info->end()) {
                        name = it->second.asString();
                    }
                }
                app->localizedName = name ? *name : entry->entry.name;
            }
        } else {
            const auto* first = list.front();
            app->localizedName = !first->className.empty() ? first->className : first->title;
        }
        app->activationPolicy =
            std::any_of(list.begin(), list.end(), [](const X11Window* w) { return isRegularWindow(*w); })
                ? ActivationPolicy::regular
                : ActivationPolicy::accessory;
        app->isHidden = std::all_of(list.begin(), list.end(), [](const X11Window* w) { return w->hidden; });
        app->launchDate = InstanceRegistry::launchDate(*started);

        auto found = tracked_.find(instance);
        if (found == tracked_.end()) {
            auto tracked = std::make_unique<Tracked>();
            app->executablePath = executableOf(pid);
            // The descriptor is opened while the window names this process and checked against the start
            // time read before: a process that took the identifier since cannot slip in.
            tracked->pidfd = openProcess(pid);
            // An ended process whose windows linger is no running application.
            if (tracked->pidfd < 0 || InstanceRegistry::startTime(pid) != started ||
                hasEnded(tracked->pidfd)) {
                continue;
            }
            tracked->exit = std::make_unique<QSocketNotifier>(tracked->pidfd, QSocketNotifier::Read);
            QObject::connect(tracked->exit.get(), &QSocketNotifier::activated, tracked->exit.get(),
                             [this, instance] { processEnded(instance); });
            tracked->app = app;
            launched.push_back(app);
            found = tracked_.emplace(instance, std::move(tracked)).first;
        } else {
            app->executablePath = found->second->app->executablePath;
            const auto& old = *found->second->app;
            // Handles already given out keep their object when nothing a reader sees has changed.
            if (old.localizedName != app->localizedName || old.isHidden != app->isHidden ||
                old.bundlePath != app->bundlePath || old.activationPolicy != app->activationPolicy) {
                found->second->app = app;
            }
        }
        present.insert(instance);
    }
    std::vector<RunningApp> ended;
    for (auto it = tracked_.begin(); it != tracked_.end();) {
        if (!present.count(it->first)) {
            ended.push_back(it->second->app);
            it = tracked_.erase(it);
        } else {
            ++it;
        }
    }
    if (!notify) {
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    auto* self = const_cast<EwmhWorkspace*>(this);
    for (auto& app : launched) {
        mainThread_.post([alive, self, app] {
            if (alive.lock()) {
                self->didLaunchApplication.emit(app);
            }
        });
    }
    for (auto& app : ended) {
        mainThread_.post([alive, self, app] {
            if (alive.lock()) {
                self->didTerminateApplication.emit(app);
            }
        });
    }
}

void EwmhWorkspace::processEnded(std::uint64_t instance) const {
    auto it = tracked_.find(instance);
    if (it == tracked_.end()) {
        return;
    }
    auto app = it->second->app;
    // Not destroyed here: the notifier calling this belongs to the entry.
    it->second->exit->setEnabled(false);
    std::weak_ptr<bool> alive = alive_;
    auto* self = const_cast<EwmhWorkspace*>(this);
    mainThread_.post([alive, self, instance, app] {
        if (!alive.lock()) {
            return;
        }
        if (self->tracked_.erase(instance) > 0) {
            self->didTerminateApplication.emit(app);
        }
    });
}

std::vector<RunningApp> EwmhWorkspace::runningApplications() const {
    update(true);
    auto list = instances_.instances();
    for (const auto& [instance, tracked] : tracked_) {
        if (!hasEnded(tracked->pidfd)) {
            list.push_back(tracked->app);
        }
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const RunningApp& a, const RunningApp& b) { return a->launchDate < b->launchDate; });
    return list;
}

RunningApp EwmhWorkspace::appOf(int pid) const {
    for (const auto& [instance, tracked] : tracked_) {
        if (tracked->app->processIdentifier == pid && !hasEnded(tracked->pidfd)) {
            return tracked->app;
        }
    }
    return nullptr;
}

RunningApp EwmhWorkspace::frontmostApplication() const {
    auto active = x_->activeWindow();
    if (!active) {
        return nullptr;
    }
    auto described = x_->describe({*active});
    if (described.empty() || described.front().pid <= 0) {
        return nullptr;
    }
    const int pid = described.front().pid;
    if (auto app = appOf(pid)) {
        return app;
    }
    update(true);
    if (auto app = appOf(pid)) {
        return app;
    }
    for (const auto& instance : instances_.instances()) {
        if (instance->processIdentifier == pid) {
            return instance;
        }
    }
    return nullptr;
}

void EwmhWorkspace::activeWindowChanged() {
    auto front = frontmostApplication();
    if (!front || front->instance == frontmostInstance_) {
        return;
    }
    frontmostInstance_ = front->instance;
    didActivateApplication.emit(front);
}

RunningApp EwmhWorkspace::refreshed(const RunningApp& app) const {
    if (!app) {
        return nullptr;
    }
    update(true);
    if (auto it = tracked_.find(app->instance); it != tracked_.end()) {
        return hasEnded(it->second->pidfd) ? nullptr : it->second->app;
    }
    return opening_.refreshed(app);
}

std::vector<X11Window> EwmhWorkspace::windowsOf(const RunningApp& app) const {
    if (!app || !tracked_.count(app->instance)) {
        return {};
    }
    auto windows = x_->describe(x_->stackingFrontToBack());
    std::erase_if(windows, [&](const X11Window& w) { return w.pid != app->processIdentifier; });
    return windows;
}

bool EwmhWorkspace::activate(const RunningApp& app) {
    auto current = refreshed(app);
    if (!current || !tracked_.count(current->instance)) {
        return false;
    }
    auto windows = windowsOf(current);
    if (windows.empty()) {
        return false;
    }
    const auto desktop = x_->currentDesktop();
    const auto raised = raises_->pending(current->processIdentifier);
    // The window just raised, else the frontmost one the user can see now, else the frontmost anywhere.
    auto chosen =
        std::find_if(windows.begin(), windows.end(), [&](const X11Window& w) { return w.id == raised; });
    if (chosen == windows.end()) {
        chosen = std::find_if(windows.begin(), windows.end(), [&](const X11Window& w) {
            return !w.hidden && (!w.desktop || !desktop || *w.desktop == *desktop ||
                                 *w.desktop == EwmhConnection::allDesktops);
        });
    }
    const auto& window = chosen != windows.end() ? *chosen : windows.front();
    if (window.desktop && desktop && *window.desktop != *desktop &&
        *window.desktop != EwmhConnection::allDesktops) {
        x_->switchToDesktop(*window.desktop);
    }
    return x_->activate(window.id);
}

bool EwmhWorkspace::hide(const RunningApp& app) {
    auto current = refreshed(app);
    if (!current || !tracked_.count(current->instance)) {
        return false;
    }
    bool any = false;
    for (const auto& window : windowsOf(current)) {
        any = x_->iconify(window.id) || any;
    }
    return any;
}

bool EwmhWorkspace::terminate(const RunningApp& app) {
    if (!app) {
        return false;
    }
    auto current = refreshed(app);
    if (!current) {
        return false;
    }
    if (!tracked_.count(current->instance)) {
        return opening_.terminate(app);
    }
    bool any = false;
    for (const auto& window : windowsOf(current)) {
        any = x_->close(window.id) || any;
    }
    return any;
}

bool EwmhWorkspace::forceTerminate(const RunningApp& app) {
    if (!app) {
        return false;
    }
    if (auto it = tracked_.find(app->instance); it != tracked_.end()) {
        return !hasEnded(it->second->pidfd) &&
               ::syscall(SYS_pidfd_send_signal, it->second->pidfd, SIGKILL, nullptr, 0) == 0;
    }
    return opening_.forceTerminate(app);
}

} // namespace velto
