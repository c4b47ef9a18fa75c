#pragma once
// The desktop's running applications as the EWMH window manager knows them: every process that owns a
// client window (its _NET_WM_PID) is one running application, named and identified by the desktop entry its
// windows belong to (_GTK_APPLICATION_ID, _KDE_NET_WM_DESKTOP_FILE, else WM_CLASS against the entries'
// StartupWMClass and ids); the frontmost is the owner of _NET_ACTIVE_WINDOW. Velto's own instances come from
// the instance registry as before, and opening goes to the workspace it wraps. Each application is held by a
// process descriptor opened while its window named it, so a signal can only reach that process and its
// exit is noticed at once. Activation, launch and termination and the current desktop are watched on the
// Qt event loop (the screens, by X11ScreenNotices). Main thread only; owned by the platform, which keeps the
// wrapped workspace, the registry and the bundles alive longer.

#include "Platform/Linux/DesktopApplications.hpp"
#include "Platform/Linux/EwmhConnection.hpp"
#include "Platform/Linux/RaiseRequests.hpp"
#include "Platform/Workspace.hpp"

#include "Base/Executor.hpp"

#include <map>
#include <memory>

class QSocketNotifier;

namespace velto {

class Bundles;
class InstanceRegistry;

class EwmhWorkspace final : public Workspace {
public:
    // None when the desktop has no EWMH window manager to ask (no X display, a Wayland session).
    static std::unique_ptr<EwmhWorkspace> create(Executor& mainThread, Workspace& opening,
                                                 InstanceRegistry& instances, const Bundles& bundles,
                                                 std::shared_ptr<RaiseRequests> raises = nullptr,
                                                 const std::string& display = {});
    // The same, keeping the workspace that opens and reveals for as long as this one lives.
    static std::unique_ptr<EwmhWorkspace> create(Executor& mainThread, std::unique_ptr<Workspace> opening,
                                                 InstanceRegistry& instances, const Bundles& bundles,
                                                 std::shared_ptr<RaiseRequests> raises);
    EwmhWorkspace(std::unique_ptr<EwmhConnection> connection, Executor& mainThread, Workspace& opening,
                  InstanceRegistry& instances, const Bundles& bundles, std::shared_ptr<RaiseRequests> raises);
    ~EwmhWorkspace() override;
    EwmhWorkspace(const EwmhWorkspace&) = delete;
    EwmhWorkspace& operator=(const EwmhWorkspace&) = delete;

    std::vector<RunningApp> runningApplications() const override;
    RunningApp frontmostApplication() const override;
    int currentProcessIdentifier() const override { return opening_.currentProcessIdentifier(); }
    RunningApp refreshed(const RunningApp& app) const override;
    // Asks the window manager to activate the application's window just raised, else its frontmost one
    // (switching to its desktop first when it is on another one).
    bool activate(const RunningApp& app) override;
    // Iconifies every window of the application.
    bool hide(const RunningApp& app) override;
    // Asks the window manager to close every window of the application, as its close button would.
    bool terminate(const RunningApp& app) override;
    // SIGKILL through the descriptor of that very process.
    bool forceTerminate(const RunningApp& app) override;

    void openURL(const std::string& url, std::function<void(bool)> completion = {}) override {
        opening_.openURL(url, std::move(completion));
    }
    void openFile(const std::string& path, std::function<void(bool)> completion = {}) override {
        opening_.openFile(path, std::move(completion));
    }
    void openApplication(const std::string& bundlePath, const OpenConfiguration& configuration,
                         std::function<void(bool)> completion = {}) override {
        opening_.openApplication(bundlePath, configuration, std::move(completion));
    }
    void revealFiles(const std::vector<std::string>& paths) override { opening_.revealFiles(paths); }
    std::optional<std::string> applicationForURL(const std::string& url) const override {
        return opening_.applicationForURL(url);
    }
    std::optional<std::string> applicationPath(const std::string& bundleIdentifier) const override {
        return opening_.applicationPath(bundleIdentifier);
    }

    // The client windows of an application, front to back.
    std::vector<X11Window> windowsOf(const RunningApp& app) const;

private:
    struct Tracked;
    // Brings the list up to date with the window manager's; launches and ends found are told on the main
    // thread afterwards, so no reader is called back in the middle of a read.
    void update(bool notify) const;
    void processEnded(std::uint64_t instance) const;
    const DesktopApplication* entryOf(const X11Window& window) const;
    void activeWindowChanged();
    RunningApp appOf(int pid) const;

    std::unique_ptr<EwmhConnection> x_;
    Executor& mainThread_;
    Workspace& opening_;
    InstanceRegistry& instances_;
    const Bundles& bundles_;
    mutable DesktopApplications entries_;
    mutable bool entriesRead_ = false;
    mutable std::int64_t entriesReadAt_ = 0;
    // By instance number; mutable because reading the list brings it up to date.
    mutable std::map<std::uint64_t, std::unique_ptr<Tracked>> tracked_;
    std::shared_ptr<RaiseRequests> raises_;
    std::uint64_t frontmostInstance_ = 0;
    std::shared_ptr<bool> alive_; // posted notices run only while this lives
    std::unique_ptr<Workspace> ownedOpening_;
};

} // namespace velto
