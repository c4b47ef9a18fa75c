#pragma once
// The desktop without its window manager: of the running applications, the instances of Velto itself
// (which can be asked to quit or be stopped, never mistaken for another process), and opening URLs, files and
// folders through the desktop's opener, run by absolute path with the target as its one argument, on the
// shell runner; an open succeeds when the opener exits with status 0. Without the opener, the desktop's own
// handler for the type (its MIME associations) opens it. Applications start from their desktop entries. Main
// thread only; owned by the platform, which keeps the runner, launcher and executor alive longer.

#include "Platform/Workspace.hpp"

#include "Base/TaskRunner.hpp"

#include <memory>

namespace velto {

class DesktopApplications;
class InstanceRegistry;
class LinuxProcesses;

class LinuxWorkspace final : public Workspace {
public:
    static constexpr const char* defaultOpener = "/usr/bin/xdg-open";

    static constexpr int revealTimeoutMilliseconds = 5000;

    // sessionBusAddress: the bus the file manager is asked on; the session bus when empty.
    LinuxWorkspace(Executor& mainThread, TaskRunner& shell, LinuxProcesses& processes,
                   InstanceRegistry& instances, std::string opener = defaultOpener,
                   std::string sessionBusAddress = {});
    ~LinuxWorkspace() override;
    LinuxWorkspace(const LinuxWorkspace&) = delete;
    LinuxWorkspace& operator=(const LinuxWorkspace&) = delete;

    std::vector<RunningApp> runningApplications() const override;
    RunningApp frontmostApplication() const override { return nullptr; }
    int currentProcessIdentifier() const override;
    RunningApp refreshed(const RunningApp& app) const override;
    bool activate(const RunningApp&) override { return false; }
    bool hide(const RunningApp&) override { return false; }
    bool terminate(const RunningApp& app) override;
    bool forceTerminate(const RunningApp& app) override;

    void openURL(const std::string& url, std::function<void(bool)> completion = {}) override;
    void openFile(const std::string& path, std::function<void(bool)> completion = {}) override;
    // A desktop entry (a ".desktop" path) starts its Exec program, found by absolute path or in $PATH, with
    // the entry's own arguments and none of its file or URL codes filled, on the shell runner; true when it
    // started. The run waits for the program, so a started one answers when it exits (or when Velto quits).
    // Anything else, application bundles included, does not run here: answers false.
    void openApplication(const std::string& bundlePath, const OpenConfiguration& configuration,
                         std::function<void(bool)> completion = {}) override;
    // Asks the file manager to show the files selected (org.freedesktop.FileManager1.ShowItems); where none
    // answers, opens the folders holding them (each once).
    void revealFiles(const std::vector<std::string>& paths) override;
    // The desktop entry of the application the desktop's associations give for the URL's scheme (or, for a
    // file path, its type).
    std::optional<std::string> applicationForURL(const std::string& url) const override;
    // The desktop entry with that desktop-file id.
    std::optional<std::string> applicationPath(const std::string& bundleIdentifier) const override;

private:
    // Through the opener when it is installed; else through the handler the desktop's associations give,
    // started from its entry with the target filled in.
    void open(const std::string& target, std::function<void(bool)> completion);
    void openFolders(const std::vector<std::string>& paths);
    const DesktopApplications& applications() const;

    Executor& mainThread_;
    TaskRunner& shell_;
    LinuxProcesses& processes_;
    InstanceRegistry& instances_;
    std::string opener_;
    std::string sessionBusAddress_;
    mutable std::shared_ptr<DesktopApplications> applications_;
    mutable std::int64_t applicationsRead_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true); // answers arriving later look here first
};

} // namespace velto
