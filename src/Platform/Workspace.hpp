#pragma once
// Running applications and the desktop: activation order, launching, opening URLs and files, revealing
// files. Main thread only.

#include "Base/Observable.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velto {

enum class ActivationPolicy { regular, accessory, prohibited };

// One running application, as a handle: it stands for that process instance and no other. Operations on a
// handle whose process has ended do nothing, even when the system has since given its identifier to another
// process. Two handles are equal when they stand for the same instance.
struct RunningApplication {
    std::uint64_t instance = 0; // unique for the platform's lifetime, never reused
    int processIdentifier = 0;
    std::optional<std::string> bundleIdentifier;
    std::string localizedName;
    std::optional<std::string> bundlePath; // the application bundle (or desktop entry) it runs from
    std::optional<std::string> executablePath;
    std::optional<std::string> iconPath;
    ActivationPolicy activationPolicy = ActivationPolicy::regular;
    std::optional<std::chrono::system_clock::time_point> launchDate;
    bool isHidden = false;

    bool operator==(const RunningApplication& other) const { return instance == other.instance; }
};

using RunningApp = std::shared_ptr<const RunningApplication>;

inline bool sameApp(const RunningApp& a, const RunningApp& b) {
    return a && b ? *a == *b : !a && !b;
}

struct OpenConfiguration {
    bool activates = true;
    bool createsNewInstance = false;
};

class Workspace {
public:
    virtual ~Workspace() = default;

    // In the platform's order (launch order).
    virtual std::vector<RunningApp> runningApplications() const = 0;
    virtual RunningApp frontmostApplication() const = 0;
    // The program's own process.
    virtual int currentProcessIdentifier() const = 0;
    // The current state of an application: none when it is no longer running.
    virtual RunningApp refreshed(const RunningApp& app) const = 0;

    // Each answers false, doing nothing, when the application is no longer running.
    virtual bool activate(const RunningApp& app) = 0;
    virtual bool hide(const RunningApp& app) = 0;
    virtual bool terminate(const RunningApp& app) = 0;
    virtual bool forceTerminate(const RunningApp& app) = 0;

    // Opening. Completions run on the main thread with whether it worked.
    virtual void openURL(const std::string& url, std::function<void(bool)> completion = {}) = 0;
    virtual void openFile(const std::string& path, std::function<void(bool)> completion = {}) = 0;
    virtual void openApplication(const std::string& bundlePath, const OpenConfiguration& configuration,
                                 std::function<void(bool)> completion = {}) = 0;
    // Shows the files selected in the file manager.
    virtual void revealFiles(const std::vector<std::string>& paths) = 0;
    // The application that opens this URL (by its scheme), as a bundle path; none when there is none.
    virtual std::optional<std::string> applicationForURL(const std::string& url) const = 0;
    // The bundle path of the application with this identifier, when installed.
    virtual std::optional<std::string> applicationPath(const std::string& bundleIdentifier) const = 0;

    // Notices, delivered on the main thread.
    Signal<RunningApp> didActivateApplication;
    Signal<RunningApp> didLaunchApplication;
    Signal<RunningApp> didTerminateApplication;
    Signal<> didWake;
    Signal<> screensDidWake;
    Signal<> sessionDidBecomeActive;
    Signal<> screenParametersChanged;
    Signal<> activeSpaceDidChange;
};

} // namespace velto
