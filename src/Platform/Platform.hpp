#pragma once
// Every service the program uses of the machine, gathered. One platform is installed per process
// (the Linux one by main, a simulated one by each test) and reached with platform().

#include "Base/Executor.hpp"
#include "Base/TaskRunner.hpp"
#include "Platform/Accessibility.hpp"
#include "Platform/Alerts.hpp"
#include "Platform/Appearance.hpp"
#include "Platform/AppleScriptService.hpp"
#include "Platform/Application.hpp"
#include "Platform/AudioDevices.hpp"
#include "Platform/Bundles.hpp"
#include "Platform/Clock.hpp"
#include "Platform/DirectoryWatcher.hpp"
#include "Platform/EventTap.hpp"
#include "Platform/FileSystem.hpp"
#include "Platform/GlyphRendering.hpp"
#include "Platform/Housekeeping.hpp"
#include "Platform/Http.hpp"
#include "Platform/InputMonitoring.hpp"
#include "Platform/KeyEvents.hpp"
#include "Platform/KeyRemapping.hpp"
#include "Platform/KeyboardLayout.hpp"
#include "Platform/LocalEventMonitors.hpp"
#include "Platform/LocaleService.hpp"
#include "Platform/Logging.hpp"
#include "Platform/LoginItems.hpp"
#include "Platform/MainMenu.hpp"
#include "Platform/PanelWindows.hpp"
#include "Platform/Pasteboard.hpp"
#include "Platform/Processes.hpp"
#include "Platform/Screens.hpp"
#include "Platform/SessionControl.hpp"
#include "Platform/SystemServices.hpp"
#include "Platform/UserDefaults.hpp"
#include "Platform/UserNotifications.hpp"
#include "Platform/WiFi.hpp"
#include "Platform/WindowList.hpp"
#include "Platform/Workspace.hpp"

namespace velto {

class Platform {
public:
    virtual ~Platform() = default;

    virtual Executor& executor() = 0;
    virtual TaskRunner& runner(RunnerKind kind) = 0;
    virtual Clock& clock() = 0;

    virtual Application& application() = 0;
    virtual UserDefaults& userDefaults() = 0;
    virtual FileSystem& fileSystem() = 0;
    virtual Bundles& bundles() = 0;
    virtual DirectoryWatcher& directoryWatcher() = 0;
    virtual Processes& processes() = 0;
    virtual AppleScriptService& appleScript() = 0;
    virtual Workspace& workspace() = 0;
    virtual WindowList& windowList() = 0;
    virtual Pasteboard& pasteboard() = 0;
    virtual KeyEvents& keyEvents() = 0;
    virtual EventTap& eventTap() = 0;
    virtual LocalEventMonitors& localEventMonitors() = 0;
    virtual InputMonitoring& inputMonitoring() = 0;
    virtual KeyRemapping& keyRemapping() = 0;
    virtual KeyboardLayout& keyboardLayout() = 0;
    virtual Accessibility& accessibility() = 0;
    virtual Alerts& alerts() = 0;
    virtual UserNotifications& userNotifications() = 0;
    virtual LoginItems& loginItems() = 0;
    virtual AudioDevices& audioDevices() = 0;
    virtual WiFi& wifi() = 0;
    virtual SystemServices& systemServices() = 0;
    virtual Http& http() = 0;
    virtual LocaleService& locale() = 0;
    virtual Screens& screens() = 0;
    virtual MainMenu& mainMenu() = 0;
    virtual Logging& logging() = 0;
    virtual GlyphRendering& glyphRendering() = 0;
    virtual PanelWindows& panelWindows() = 0;
    virtual SessionControl& sessionControl() = 0;
    virtual Appearance& appearance() = 0;
    virtual Housekeeping& housekeeping() = 0;

    // Installs the process's platform (not owned); nullptr uninstalls.
    static void install(Platform* platform);
};

// The installed platform. Calling it with none installed is a programming error and aborts.
Platform& platform();
bool hasPlatform();

} // namespace velto
