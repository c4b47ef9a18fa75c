#include "Platform/Linux/LinuxPlatform.hpp"

#include "Platform/Linux/LinuxApplication.hpp"
#include "Platform/Linux/LinuxServices.hpp"
#include "Platform/Linux/RaiseRequests.hpp"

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
    : logging_(LinuxServices::makeLogging()), clock_(LinuxServices::makeClock(*logging_)),
      fileSystem_(LinuxServices::makeFileSystem(*logging_)), bundles_(LinuxServices::makeBundles(*logging_)),
      locale_(LinuxServices::makeLocale(*logging_)),
      userInitiated_("userInitiated", false, userInitiatedThreads),
      shell_(std::string(LinuxApplication::identifier) + ".shell", false, ThreadPoolRunner::unbounded),
      appleScriptRunner_(std::string(LinuxApplication::identifier) + ".applescript", true, 1),
      scripts_(std::string(LinuxApplication::identifier) + ".scripts", false, ThreadPoolRunner::unbounded),
      instances_(InstanceRegistry::defaultFolder(), LinuxApplication::identifier, "Velto"),
      context_{executor_,        *clock_,
               *logging_,        *fileSystem_,
               processes_,       userInitiated_,
               shell_,           scripts_,
               instances_,       configurationHome(*fileSystem_),
               executablePath(), std::make_shared<RaiseRequests>()},
      application_(LinuxServices::makeApplication(context_)),
      userDefaults_(LinuxServices::makeUserDefaults(context_)),
      watcher_(LinuxServices::makeDirectoryWatcher(context_)),
      appleScript_(LinuxServices::makeAppleScript(context_)),
      workspace_(LinuxServices::makeWorkspace(context_, *bundles_)),
      windowList_(LinuxServices::makeWindowList(context_)),
      pasteboard_(LinuxServices::makePasteboard(context_)),
      keyEvents_(LinuxServices::makeKeyEvents(context_)), eventTap_(LinuxServices::makeEventTap(context_)),
      localMonitors_(LinuxServices::makeLocalEventMonitors(context_)),
      inputMonitoring_(LinuxServices::makeInputMonitoring(context_, *eventTap_)),
      keyRemapping_(LinuxServices::makeKeyRemapping(context_, *eventTap_)),
      keyboardLayout_(LinuxServices::makeKeyboardLayout(context_)),
      accessibility_(LinuxServices::makeAccessibility(context_)),
      alerts_(LinuxServices::makeAlerts(context_)),
      notifications_(LinuxServices::makeUserNotifications(context_)),
      loginItems_(LinuxServices::makeLoginItems(context_)), audio_(LinuxServices::makeAudioDevices(context_)),
      wifi_(LinuxServices::makeWiFi(context_)), systemServices_(LinuxServices::makeSystemServices(context_)),
      http_(LinuxServices::makeHttp(context_)), screens_(LinuxServices::makeScreens(context_)),
      mainMenu_(LinuxServices::makeMainMenu(context_)),
      glyphRendering_(LinuxServices::makeGlyphRendering(context_)),
      panelWindows_(LinuxServices::makePanelWindows(context_)),
      logindNotices_(LogindNotices::create(*workspace_)),
      screenNotices_(X11ScreenNotices::create(*workspace_)),
      sessionControl_(LinuxServices::makeSessionControl(context_)),
      appearance_(LinuxServices::makeAppearance(context_)),
      housekeeping_(LinuxServices::makeHousekeeping(context_)) {}

LinuxPlatform::~LinuxPlatform() {
    // The runners join their threads when they go; a hung script or tool must not hold that up.
    processes_.abandonRunningChildren();
    if (hasPlatform() && &velto::platform() == this) {
        Platform::install(nullptr);
    }
}

void LinuxPlatform::setAlertPresenter(LinuxAlerts::Presenter presenter) {
    // The alerts' factory makes the dialog-presenting backend; no other one takes a presenter.
    if (auto* alerts = dynamic_cast<LinuxAlerts*>(alerts_.get())) {
        alerts->setPresenter(std::move(presenter));
    }
}

TaskRunner& LinuxPlatform::runner(RunnerKind kind) {
    return runnerOfKind<TaskRunner>(kind, userInitiated_, shell_, appleScriptRunner_, scripts_);
}

} // namespace velto
