#pragma once
// Running applications the test sets up, launches, activates and quits; records everything opened. Test
// thread only.

#include "Platform/Workspace.hpp"

#include <map>

namespace velto {

class SimWorkspace final : public Workspace {
public:
    std::vector<RunningApp> runningApplications() const override { return apps_; }
    RunningApp frontmostApplication() const override { return frontmost_; }
    int currentProcessIdentifier() const override { return ownPid_; }
    RunningApp refreshed(const RunningApp& app) const override;
    bool activate(const RunningApp& app) override;
    bool hide(const RunningApp& app) override;
    bool terminate(const RunningApp& app) override;
    bool forceTerminate(const RunningApp& app) override;
    void openURL(const std::string& url, std::function<void(bool)> completion) override;
    void openFile(const std::string& path, std::function<void(bool)> completion) override;
    void openApplication(const std::string& bundlePath, const OpenConfiguration& configuration,
                         std::function<void(bool)> completion) override;
    void revealFiles(const std::vector<std::string>& paths) override;
    std::optional<std::string> applicationForURL(const std::string& url) const override;
    std::optional<std::string> applicationPath(const std::string& bundleIdentifier) const override;

    // --- Scripting -----------------------------------------------------------------------------------
    // Makes an application handle (not yet running).
    RunningApp makeApp(int pid, std::optional<std::string> bundleIdentifier, std::string name,
                       ActivationPolicy policy = ActivationPolicy::regular,
                       std::optional<std::chrono::system_clock::time_point> launchDate = std::nullopt,
                       std::optional<std::string> bundlePath = std::nullopt);
    // Adds it to the running list without telling anyone (the state before the program started).
    void addRunning(const RunningApp& app);
    // Adds it and posts the launch notice.
    void launch(const RunningApp& app);
    // Makes it frontmost and posts the activation notice.
    void activateApp(const RunningApp& app);
    // Removes it and posts the termination notice.
    void quitApp(const RunningApp& app);
    void setFrontmost(const RunningApp& app) { frontmost_ = app; }
    void setOwnProcessIdentifier(int pid) { ownPid_ = pid; }
    void setApplicationForScheme(const std::string& scheme, const std::string& bundlePath);
    void setApplicationPath(const std::string& bundleIdentifier, const std::string& bundlePath);
    // Whether opening succeeds (the completion's answer).
    void setOpenSucceeds(bool succeeds) { openSucceeds_ = succeeds; }

    // --- Inspection ----------------------------------------------------------------------------------
    struct OpenedApplication {
        std::string bundlePath;
        OpenConfiguration configuration;
    };
    std::vector<std::string> openedURLs;
    std::vector<std::string> openedFiles;
    std::vector<OpenedApplication> openedApplications;
    std::vector<std::vector<std::string>> revealed;
    std::vector<RunningApp> activated;
    std::vector<RunningApp> hidden;
    std::vector<RunningApp> terminated;
    std::vector<RunningApp> forceTerminated;

private:
    bool isRunning(const RunningApp& app) const;
    std::vector<RunningApp> apps_;
    RunningApp frontmost_;
    int ownPid_ = 4242;
    std::uint64_t nextInstance_ = 1;
    bool openSucceeds_ = true;
    std::map<std::string, std::string> schemeApps_;
    std::map<std::string, std::string> bundlePaths_;
};

} // namespace velto
