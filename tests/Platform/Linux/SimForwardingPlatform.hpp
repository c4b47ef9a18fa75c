#pragma once
// The simulated platform with some services of the real one in its place: a test derives from this and
// overrides the services it puts in; everything else is the simulated platform's. Installs itself for its
// life, then puts the simulated platform back. Main thread; made on the test's stack.

#include "Platform/Sim/SimPlatform.hpp"

namespace velto::test {

class SimForwardingPlatform : public Platform {
public:
    explicit SimForwardingPlatform(SimPlatform& sim) : sim_(sim) { Platform::install(this); }
    ~SimForwardingPlatform() override { Platform::install(&sim_); }
    SimForwardingPlatform(const SimForwardingPlatform&) = delete;
    SimForwardingPlatform& operator=(const SimForwardingPlatform&) = delete;

    TaskRunner& runner(RunnerKind kind) override { return sim_.runner(kind); }
    Executor& executor() override { return sim_.executor(); }
    Clock& clock() override { return sim_.clock(); }
    Application& application() override { return sim_.application(); }
    UserDefaults& userDefaults() override { return sim_.userDefaults(); }
    FileSystem& fileSystem() override { return sim_.fileSystem(); }
    Bundles& bundles() override { return sim_.bundles(); }
    DirectoryWatcher& directoryWatcher() override { return sim_.directoryWatcher(); }
    Processes& processes() override { return sim_.processes(); }
    AppleScriptService& appleScript() override { return sim_.appleScript(); }
    Workspace& workspace() override { return sim_.workspace(); }
    WindowList& windowList() override { return sim_.windowList(); }
    Pasteboard& pasteboard() override { return sim_.pasteboard(); }
    KeyEvents& keyEvents() override { return sim_.keyEvents(); }
    EventTap& eventTap() override { return sim_.eventTap(); }
    LocalEventMonitors& localEventMonitors() override { return sim_.localEventMonitors(); }
    InputMonitoring& inputMonitoring() override { return sim_.inputMonitoring(); }
    KeyRemapping& keyRemapping() override { return sim_.keyRemapping(); }
    KeyboardLayout& keyboardLayout() override { return sim_.keyboardLayout(); }
    Accessibility& accessibility() override { return sim_.accessibility(); }
    Alerts& alerts() override { return sim_.alerts(); }
    UserNotifications& userNotifications() override { return sim_.userNotifications(); }
    LoginItems& loginItems() override { return sim_.loginItems(); }
    AudioDevices& audioDevices() override { return sim_.audioDevices(); }
    WiFi& wifi() override { return sim_.wifi(); }
    SystemServices& systemServices() override { return sim_.systemServices(); }
    Http& http() override { return sim_.http(); }
    LocaleService& locale() override { return sim_.locale(); }
    Screens& screens() override { return sim_.screens(); }
    MainMenu& mainMenu() override { return sim_.mainMenu(); }
    Logging& logging() override { return sim_.logging(); }
    GlyphRendering& glyphRendering() override { return sim_.glyphRendering(); }
    PanelWindows& panelWindows() override { return sim_.panelWindows(); }
    SessionControl& sessionControl() override { return sim_.sessionControl(); }
    Appearance& appearance() override { return sim_.appearance(); }
    Housekeeping& housekeeping() override { return sim_.housekeeping(); }

protected:
    SimPlatform& sim_;
};

} // namespace velto::test
