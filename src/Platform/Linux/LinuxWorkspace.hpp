#pragma once
// The desktop as far as this platform reaches it yet: of the running applications, the instances of Velto
// itself (which can be asked to quit or be stopped, never mistaken for another process), and opening URLs,
// files and folders through the desktop's opener, run by absolute path with the target as its one argument,
// on the shell runner. An open succeeds when the opener exits
// with status 0. Applications start from their desktop entries. Main thread only; owned by the platform,
// which keeps the runner, launcher and executor alive longer.

#include "Platform/Workspace.hpp"

#include "Base/TaskRunner.hpp"

namespace velto {

class InstanceRegistry;
class LinuxProcesses;

class LinuxWorkspace final : public Workspace {
public:
    static constexpr const char* defaultOpener = "/usr/bin/xdg-open";

    LinuxWorkspace(Executor& mainThread, TaskRunner& shell, LinuxProcesses& processes,
                   InstanceRegistry& instances, std::string opener = defaultOpener);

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
    // Opens the folders holding the files (each once); the file manager is not asked to select them yet.
    void revealFiles(const std::vector<std::string>& paths) override;
    std::optional<std::string> applicationForURL(const std::string&) const override { return std::nullopt; }
    std::optional<std::string> applicationPath(const std::string&) const override { return std::nullopt; }

private:
    void open(const std::string& target, std::function<void(bool)> completion);

    Executor& mainThread_;
    TaskRunner& shell_;
    LinuxProcesses& processes_;
    InstanceRegistry& instances_;
    std::string opener_;
};

} // namespace velto
