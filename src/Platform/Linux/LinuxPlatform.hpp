#pragma once
// The real platform on a Linux desktop: the Qt event loop as the main thread, thread pools as the runners,
// POSIX files and processes, inotify, property-list defaults under $XDG_CONFIG_HOME/velto, the journal, and
// honest stand-ins (LinuxStandIns.hpp) where the desktop has no counterpart yet. Made on the main thread
// after the application object (a QGuiApplication for the clipboard and screens); main installs it.
// Destroying it joins the runners' threads (waiting for their running tasks) before anything they use goes.

#include "Platform/Linux/InotifyDirectoryWatcher.hpp"
#include "Platform/Linux/InstanceRegistry.hpp"
#include "Platform/Linux/JournalLogging.hpp"
#include "Platform/Linux/LinuxAlerts.hpp"
#include "Platform/Linux/LinuxAppearance.hpp"
#include "Platform/Linux/LinuxBundles.hpp"
#include "Platform/Linux/LinuxFileSystem.hpp"
#include "Platform/Linux/LinuxHousekeeping.hpp"
#include "Platform/Linux/LinuxHttp.hpp"
#include "Platform/Linux/LinuxLocale.hpp"
#include "Platform/Linux/LinuxLoginItems.hpp"
#include "Platform/Linux/LinuxPasteboard.hpp"
#include "Platform/Linux/LinuxProcesses.hpp"
#include "Platform/Linux/LinuxScreens.hpp"
#include "Platform/Linux/LinuxSessionControl.hpp"
#include "Platform/Linux/LinuxStandIns.hpp"
#include "Platform/Linux/LinuxSystemServices.hpp"
#include "Platform/Linux/LinuxUserDefaults.hpp"
#include "Platform/Linux/LinuxUserNotifications.hpp"
#include "Platform/Linux/LinuxWorkspace.hpp"
#include "Platform/Linux/NetworkManagerWiFi.hpp"
#include "Platform/Linux/QtExecutor.hpp"
#include "Platform/Linux/QtGlyphRendering.hpp"
#include "Platform/Linux/ThreadPoolRunner.hpp"
#include "Platform/Linux/UnavailableAppearance.hpp"
#include "Platform/Linux/UnavailableHousekeeping.hpp"
#include "Platform/Linux/UnavailableSessionControl.hpp"
#include "Platform/Platform.hpp"

#include <memory>

namespace velto {

class LinuxPlatform final : public Platform {
public:
    LinuxPlatform();
    ~LinuxPlatform() override;
    LinuxPlatform(const LinuxPlatform&) = delete;
    LinuxPlatform& operator=(const LinuxPlatform&) = delete;

    // Records this process among the running instances of Velto, so that a later one finds it; false when
    // the runtime folder cannot be used (then no instance can see this one).
    bool registerInstance() { return instances_.registerCurrentProcess(); }

    // $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
    static std::string configurationHome(const FileSystem& files);

    // The views' dialog for alerts; without one every alert answers dismissed.
    void setAlertPresenter(LinuxAlerts::Presenter presenter) { alerts_.setPresenter(std::move(presenter)); }

    Executor& executor() override { return executor_; }
    TaskRunner& runner(RunnerKind kind) override;
    Clock& clock() override { return clock_; }
    Application& application() override { return application_; }
    UserDefaults& userDefaults() override { return *userDefaults_; }
    FileSystem& fileSystem() override { return fileSystem_; }
    Bundles& bundles() override { return bundles_; }
    DirectoryWatcher& directoryWatcher() override { return watcher_; }
    Processes& processes() override { return processes_; }
    AppleScriptService& appleScript() override { return appleScript_; }
    Workspace& workspace() override { return workspace_; }
    WindowList& windowList() override { return windowList_; }
    Pasteboard& pasteboard() override { return pasteboard_; }
    KeyEvents& keyEvents() override { return keyEvents_; }
    EventTap& eventTap() override { return eventTap_; }
    LocalEventMonitors& localEventMonitors() override { return localMonitors_; }
    InputMonitoring& inputMonitoring() override { return inputMonitoring_; }
    KeyboardLayout& keyboardLayout() override { return keyboardLayout_; }
    Accessibility& accessibility() override { return accessibility_; }
    Alerts& alerts() override { return alerts_; }
    UserNotifications& userNotifications() override { return notifications_; }
    LoginItems& loginItems() override { return *loginItems_; }
    AudioDevices& audioDevices() override { return audio_; }
    WiFi& wifi() override { return *wifi_; }
    SystemServices& systemServices() override { return *systemServices_; }
    Http& http() override { return http_; }
    LocaleService& locale() override { return locale_; }
    Screens& screens() override { return screens_; }
    MainMenu& mainMenu() override { return mainMenu_; }
    Logging& logging() override { return logging_; }
    GlyphRendering& glyphRendering() override { return glyphRendering_; }
    SessionControl& sessionControl() override { return *sessionControl_; }
    Appearance& appearance() override { return *appearance_; }
    Housekeeping& housekeeping() override { return *housekeeping_; }

private:
    // In this order on purpose: what the runners' tasks use comes first, so it is destroyed after them.
    QtExecutor executor_;
    SystemClock clock_;
    JournalLogging logging_;
    LinuxFileSystem fileSystem_;
    LinuxProcesses processes_;
    LinuxBundles bundles_;
    LinuxLocale locale_;
    ThreadPoolRunner userInitiated_;
    ThreadPoolRunner shell_;
    ThreadPoolRunner appleScriptRunner_;
    ThreadPoolRunner scripts_;

    LinuxApplication application_;
    InstanceRegistry instances_;
    std::unique_ptr<LinuxUserDefaults> userDefaults_;
    InotifyDirectoryWatcher watcher_;
    UnavailableAppleScript appleScript_;
    LinuxWorkspace workspace_;
    UnavailableWindowList windowList_;
    LinuxPasteboard pasteboard_;
    UnavailableKeyEvents keyEvents_;
    UnavailableEventTap eventTap_;
    UnavailableLocalEventMonitors localMonitors_;
    UnknownInputMonitoring inputMonitoring_;
    USKeyboardLayout keyboardLayout_;
    UntrustedAccessibility accessibility_;
    LinuxAlerts alerts_;
    LinuxUserNotifications notifications_;
    std::unique_ptr<LinuxLoginItems> loginItems_;
    UnavailableAudioDevices audio_;
    std::unique_ptr<WiFi> wifi_;
    std::unique_ptr<SystemServices> systemServices_;
    LinuxHttp http_;
    LinuxScreens screens_;
    AbsentMainMenu mainMenu_;
    QtGlyphRendering glyphRendering_;
    std::unique_ptr<SessionControl> sessionControl_;
    std::unique_ptr<Appearance> appearance_;
    std::unique_ptr<Housekeeping> housekeeping_;
};

} // namespace velto
