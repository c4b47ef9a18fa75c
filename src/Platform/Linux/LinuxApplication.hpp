#pragma once
// The program's own application object on this desktop: its identity, quitting through the event loop, and
// starting a new instance of itself from what the kernel says it is running (/proc/self). Main thread;
// owned by the platform.

#include "Platform/Application.hpp"
#include "Platform/Processes.hpp"

#include <optional>
#include <string>
#include <vector>

namespace velto {

class LinuxProcesses;

class LinuxApplication final : public Application {
public:
    static constexpr const char* identifier = "app.velto.Velto";
    // The project's version, from the build.
    static const char* const version;

    // processes: what starts the new instance; none: this program cannot start one.
    explicit LinuxApplication(LinuxProcesses* processes = nullptr) : processes_(processes) {}

    std::optional<std::string> bundleIdentifier() const override { return std::string(identifier); }
    // The program is no bundle here.
    std::optional<std::string> bundlePath() const override { return std::nullopt; }
    std::optional<std::string> infoValue(const std::string& key) const override;
    void setAccessoryActivationPolicy() override { isAccessory_ = true; }
    // Bringing windows forward is the views' business on this desktop.
    void activate() override {}
    // Leaves the event loop, which ends the program through its normal exit.
    void terminate() override;
    bool canStartNewInstance() const override;
    // The running executable with the arguments this process was started with, no shell between; its
    // output goes to the null device and it is reaped whenever it ends.
    bool startNewInstance() override;

    // What starts this program again: the executable the kernel runs for it and the arguments it was given
    // (not as the application object may have rewritten them); none when either cannot be read.
    static std::optional<ProcessRequest> newInstanceRequest();
    // The arguments after the program's name in a /proc command line: texts each ended by a NUL byte.
    static std::vector<std::string> commandLineArguments(const std::string& commandLine);

private:
    LinuxProcesses* processes_;
    bool isAccessory_ = false;
};

} // namespace velto
