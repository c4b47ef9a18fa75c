#include "Platform/Linux/LinuxPlatform.hpp"

#include <climits>
#include <cstdlib>

#include <unistd.h>

namespace velto {

namespace {

// Enough for the parallel folder scans and accessibility walks without letting a burst of them take the
// machine.
constexpr std::size_t userInitiatedThreads = 8;

std::string executablePath() {
    char path[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

} // namespace

std::string LinuxPlatform::configurationHome(const FileSystem& files) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') {
        std::string path = config;
        while (path.size() > 1 && path.back() == '/') {
            path.pop_back();
        }
        return path;
    }
    return files.homeDirectory() + "/.config";
}

LinuxPlatform::LinuxPlatform()
    : userInitiated_("userInitiated", false, userInitiatedThreads),
      shell_(std::string(LinuxApplication::identifier) + ".shell", false, ThreadPoolRunner::unbounded),
      appleScriptRunner_(std::string(LinuxApplication::identifier) + ".applescript", true, 1),
      scripts_(std::string(LinuxApplication::identifier) + ".scripts", false, ThreadPoolRunner::unbounded),
      instances_(InstanceRegistry::defaultFolder(), LinuxApplication::identifier, "Velto"),
      userDefaults_(std::make_unique<LinuxUserDefaults>(configurationHome(fileSystem_) + "/velto",
                                                        LinuxApplication::identifier)),
      workspace_(executor_, shell_, processes_, instances_), alerts_(executor_),
      loginItems_(
          std::make_unique<LinuxLoginItems>(configurationHome(fileSystem_) + "/autostart", executablePath())),
      housekeeping_(
          LinuxHousekeeping::create(fileSystem_.applicationSupportDirectory(), userInitiated_, executor_)) {
    sessionControl_ = LinuxSessionControl::create();
    if (!sessionControl_) {
        sessionControl_ = std::make_unique<UnavailableSessionControl>(executor_);
    }
    appearance_ = LinuxAppearance::create(executor_);
    if (!appearance_) {
        appearance_ = std::make_unique<UnavailableAppearance>(executor_);
    }
    systemServices_ = LinuxSystemServices::create();
    if (!systemServices_) {
        systemServices_ = std::make_unique<UnavailableSystemServices>();
    }
    wifi_ = NetworkManagerWiFi::create();
    if (!wifi_) {
        wifi_ = std::make_unique<UnavailableWiFi>();
    }
}

LinuxPlatform::~LinuxPlatform() {
    // The runners join their threads when they go; a hung script or tool must not hold that up.
    processes_.abandonRunningChildren();
    if (hasPlatform() && &velto::platform() == this) {
        Platform::install(nullptr);
    }
}

TaskRunner& LinuxPlatform::runner(RunnerKind kind) {
    return runnerOfKind<TaskRunner>(kind, userInitiated_, shell_, appleScriptRunner_, scripts_);
}

} // namespace velto
