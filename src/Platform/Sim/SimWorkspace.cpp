#include "Platform/Sim/SimWorkspace.hpp"

#include "Base/Url.hpp"

#include <algorithm>

namespace velto {

RunningApp SimWorkspace::makeApp(int pid, std::optional<std::string> bundleIdentifier, std::string name,
                                 ActivationPolicy policy,
                                 std::optional<std::chrono::system_clock::time_point> launchDate,
                                 std::optional<std::string> bundlePath) {
    auto app = std::make_shared<RunningApplication>();
    app->instance = nextInstance_++;
    app->processIdentifier = pid;
    app->bundleIdentifier = std::move(bundleIdentifier);
    app->localizedName = std::move(name);
    app->activationPolicy = policy;
    app->launchDate = launchDate;
    app->bundlePath = std::move(bundlePath);
    return app;
}

bool SimWorkspace::isRunning(const RunningApp& app) const {
    return app && std::any_of(apps_.begin(), apps_.end(), [&](const RunningApp& a) { return *a == *app; });
}

RunningApp SimWorkspace::refreshed(const RunningApp& app) const {
    for (const auto& a : apps_) {
        if (app && *a == *app) {
            return a;
        }
    }
    return nullptr;
}

void SimWorkspace::addRunning(const RunningApp& app) {
    if (!isRunning(app)) {
        apps_.push_back(app);
    }
}

void SimWorkspace::launch(const RunningApp& app) {
    addRunning(app);
    didLaunchApplication.emit(app);
}

void SimWorkspace::activateApp(const RunningApp& app) {
    frontmost_ = app;
    didActivateApplication.emit(app);
}

void SimWorkspace::quitApp(const RunningApp& app) {
    std::erase_if(apps_, [&](const RunningApp& a) { return *a == *app; });
    if (frontmost_ && *frontmost_ == *app) {
        frontmost_ = nullptr;
    }
    didTerminateApplication.emit(app);
}

bool SimWorkspace::activate(const RunningApp& app) {
    if (!isRunning(app)) {
        return false;
    }
    activated.push_back(app);
    return true;
}

bool SimWorkspace::hide(const RunningApp& app) {
    if (!isRunning(app)) {
        return false;
    }
    hidden.push_back(app);
    return true;
}

bool SimWorkspace::terminate(const RunningApp& app) {
    if (!isRunning(app)) {
        return false;
    }
    terminated.push_back(app);
    return true;
}

bool SimWorkspace::forceTerminate(const RunningApp& app) {
    if (!isRunning(app)) {
        return false;
    }
    forceTerminated.push_back(app);
    return true;
}

void SimWorkspace::openURL(const std::string& url, std::function<void(bool)> completion) {
    openedURLs.push_back(url);
    if (completion) {
        completion(openSucceeds_);
    }
}

void SimWorkspace::openFile(const std::string& path, std::function<void(bool)> completion) {
    openedFiles.push_back(path);
    if (completion) {
        completion(openSucceeds_);
    }
}

void SimWorkspace::openApplication(const std::string& bundlePath, const OpenConfiguration& configuration,
                                   std::function<void(bool)> completion) {
    openedApplications.push_back({bundlePath, configuration});
    if (completion) {
        completion(openSucceeds_);
    }
}

void SimWorkspace::revealFiles(const std::vector<std::string>& paths) {
    revealed.push_back(paths);
}

std::optional<std::string> SimWorkspace::applicationForURL(const std::string& url) const {
    auto parsed = Url::parse(url);
    if (!parsed) {
        return std::nullopt;
    }
    auto it = schemeApps_.find(parsed->scheme);
    if (it == schemeApps_.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::optional<std::string> SimWorkspace::applicationPath(const std::string& bundleIdentifier) const {
    auto it = bundlePaths_.find(bundleIdentifier);
    if (it == bundlePaths_.end()) {
        return std::nullopt;
    }
    return it->second;
}

void SimWorkspace::setApplicationForScheme(const std::string& scheme, const std::string& bundlePath) {
    schemeApps_[scheme] = bundlePath;
}

void SimWorkspace::setApplicationPath(const std::string& bundleIdentifier, const std::string& bundlePath) {
    bundlePaths_[bundleIdentifier] = bundlePath;
}

} // namespace velto
