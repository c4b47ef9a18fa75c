#pragma once
// The real platform on a Linux desktop: the Qt event loop as the main thread, thread pools as the runners,
// POSIX processes, and every other service behind its interface, chosen when the platform is made by that
// service's factory (LinuxServices.hpp): the first real backend this desktop supports, else the honest
// stand-in, each choice logged once. Made on the main thread after the application object (a
// QGuiApplication for the clipboard and screens); main installs it.
// Destroying it joins the runners' threads (waiting for their running tasks) before anything they use goes.

#include "Platform/Linux/InstanceRegistry.hpp"
#include "Platform/Linux/LinuxAlerts.hpp"
#include "Platform/Linux/LinuxProcesses.hpp"
#include "Platform/Linux/LinuxServiceContext.hpp"
#include "Platform/Linux/LogindNotices.hpp"
#include "Platform/Linux/QtExecutor.hpp"
#include "Platform/Linux/ThreadPoolRunner.hpp"
#include "Platform/Linux/X11ScreenNotices.hpp"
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
    void setAlertPresenter(LinuxAlerts::Presenter presenter);

    Executor& executor() override { return executor_; }
    TaskRunner& runner(RunnerKind kind) override;
    Clock& clock() override { return *clock_; }
    Application& application() override { return *application_; }
    UserDefaults& userDefaults() override { return *userDefaults_; }
    FileSystem& fileSystem() override { return *fileSystem_; }
    Bundles& bundles() override { return *bundles_; }
    DirectoryWatcher& directoryWatcher() override { return *watcher_; }
    Processes& processes() override { return processes_; }
    AppleScriptService& appleScript() override { return *appleScript_; }
    Workspace& workspace() override { return *workspace_; }
    WindowList& windowList() override { return *windowList_; }
    Pasteboard& pasteboard() override { return *pasteboard_; }
    KeyEvents& keyEvents() override { return *keyEvents_; }
    EventTap& eventTap() override { return *eventTap_; }
    LocalEventMonitors& localEventMonitors() override { return *localMonitors_; }
    InputMonitoring& inputMonitoring() override { return *inputMonitoring_; }
    KeyRemapping& keyRemapping() override { return *keyRemapping_; }
    KeyboardLayout& keyboardLayout() override { return *keyboardLayout_; }
    Accessibility& accessibility() override { return *accessibility_; }
    Alerts& alerts() override { return *alerts_; }
    UserNotifications& userNotifications() override { return *notifications_; }
    LoginItems& loginItems() override { return *loginItems_; }
    AudioDevices& audioDevices() override { return *audio_; }
    WiFi& wifi() override { return *wifi_; }
    SystemServices& systemServices() override { return *systemServices_; }
    Http& http() override { return *http_; }
    LocaleService& locale() override { return *locale_; }
    Screens& screens() override { return *screens_; }
    MainMenu& mainMenu() override { return *mainMenu_; }
    Logging& logging() override { return *logging_; }
    GlyphRendering& glyphRendering() override { return *glyphRendering_; }
    PanelWindows& panelWindows() override { return *panelWindows_; }
    SessionControl& sessionControl() override { return *sessionControl_; }
    Appearance& appearance() override { return *appearance_; }
    Housekeeping& housekeeping() override { return *housekeeping_; }

private:
    // In this order on purpose: what the runners' tasks use comes first, so it is destroyed after them.
    // The log comes before every other service, since each factory logs its choice through it.
    QtExecutor executor_;
    std::unique_ptr<Logging> logging_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<FileSystem> fileSystem_;
    // Not chosen: POSIX processes are on every Linux, and the platform must abandon the children it started
    // before the runners are joined.
    LinuxProcesses processes_;
    std::unique_ptr<Bundles> bundles_;
    std::unique_ptr<LocaleService> locale_;
    ThreadPoolRunner userInitiated_;
    ThreadPoolRunner shell_;
    ThreadPoolRunner appleScriptRunner_;
    ThreadPoolRunner scripts_;

    InstanceRegistry instances_;
    // What the later services' factories are given: everything above.
    LinuxServiceContext context_;
    std::unique_ptr<Application> application_;
    std::unique_ptr<UserDefaults> userDefaults_;
    std::unique_ptr<DirectoryWatcher> watcher_;
    std::unique_ptr<AppleScriptService> appleScript_;
    std::unique_ptr<Workspace> workspace_;
    std::unique_ptr<WindowList> windowList_;
    std::unique_ptr<Pasteboard> pasteboard_;
    std::unique_ptr<KeyEvents> keyEvents_;
    std::unique_ptr<EventTap> eventTap_;
    std::unique_ptr<LocalEventMonitors> localMonitors_;
    std::unique_ptr<InputMonitoring> inputMonitoring_;
    std::unique_ptr<KeyRemapping> keyRemapping_;
    std::unique_ptr<KeyboardLayout> keyboardLayout_;
    std::unique_ptr<Accessibility> accessibility_;
    std::unique_ptr<Alerts> alerts_;
    std::unique_ptr<UserNotifications> notifications_;
    std::unique_ptr<LoginItems> loginItems_;
    std::unique_ptr<AudioDevices> audio_;
    std::unique_ptr<WiFi> wifi_;
    std::unique_ptr<SystemServices> systemServices_;
    std::unique_ptr<Http> http_;
    std::unique_ptr<Screens> screens_;
    std::unique_ptr<MainMenu> mainMenu_;
    std::unique_ptr<GlyphRendering> glyphRendering_;
    std::unique_ptr<PanelWindows> panelWindows_;
    // Wake and session notices from logind, told through the workspace; none without a system bus.
    std::unique_ptr<LogindNotices> logindNotices_;
    // Screens changed and woke, from the X server, told through the workspace; none without X.
    std::unique_ptr<X11ScreenNotices> screenNotices_;
    std::unique_ptr<SessionControl> sessionControl_;
    std::unique_ptr<Appearance> appearance_;
    std::unique_ptr<Housekeeping> housekeeping_;
};

} // namespace velto
