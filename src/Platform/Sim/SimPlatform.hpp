#pragma once
// The simulated platform: every service in memory (the file system in a private temporary folder), the main
// thread on virtual time, and the task runners run by the test. Installs itself on construction and
// uninstalls on destruction, so a test fixture that holds one has a fresh platform per test.

#include "Platform/Platform.hpp"
#include "Platform/Sim/SimAXElement.hpp"
#include "Platform/Sim/SimAccessibility.hpp"
#include "Platform/Sim/SimAlerts.hpp"
#include "Platform/Sim/SimAppearance.hpp"
#include "Platform/Sim/SimAppleScript.hpp"
#include "Platform/Sim/SimApplication.hpp"
#include "Platform/Sim/SimAudioDevices.hpp"
#include "Platform/Sim/SimBundles.hpp"
#include "Platform/Sim/SimClock.hpp"
#include "Platform/Sim/SimDirectoryWatcher.hpp"
#include "Platform/Sim/SimEventTap.hpp"
#include "Platform/Sim/SimExecutor.hpp"
#include "Platform/Sim/SimFileSystem.hpp"
#include "Platform/Sim/SimGlyphRendering.hpp"
#include "Platform/Sim/SimHousekeeping.hpp"
#include "Platform/Sim/SimHttp.hpp"
#include "Platform/Sim/SimInputMonitoring.hpp"
#include "Platform/Sim/SimKeyEvents.hpp"
#include "Platform/Sim/SimKeyRemapping.hpp"
#include "Platform/Sim/SimKeyboardLayout.hpp"
#include "Platform/Sim/SimLocalEventMonitors.hpp"
#include "Platform/Sim/SimLocale.hpp"
#include "Platform/Sim/SimLogging.hpp"
#include "Platform/Sim/SimLoginItems.hpp"
#include "Platform/Sim/SimMainMenu.hpp"
#include "Platform/Sim/SimPanelWindows.hpp"
#include "Platform/Sim/SimPasteboard.hpp"
#include "Platform/Sim/SimProcesses.hpp"
#include "Platform/Sim/SimScreens.hpp"
#include "Platform/Sim/SimSessionControl.hpp"
#include "Platform/Sim/SimSystemServices.hpp"
#include "Platform/Sim/SimTaskRunner.hpp"
#include "Platform/Sim/SimUserDefaults.hpp"
#include "Platform/Sim/SimUserNotifications.hpp"
#include "Platform/Sim/SimWiFi.hpp"
#include "Platform/Sim/SimWindowList.hpp"
#include "Platform/Sim/SimWorkspace.hpp"

namespace velto {

class SimPlatform final : public Platform {
public:
    SimPlatform();
    ~SimPlatform() override;
    SimPlatform(const SimPlatform&) = delete;
    SimPlatform& operator=(const SimPlatform&) = delete;

    SimExecutor& executor() override { return executor_; }
    TaskRunner& runner(RunnerKind kind) override { return simRunner(kind); }
    SimClock& clock() override { return clock_; }
    SimApplication& application() override { return application_; }
    SimUserDefaults& userDefaults() override { return defaults_; }
    SimFileSystem& fileSystem() override { return fileSystem_; }
    SimBundles& bundles() override { return bundles_; }
    SimDirectoryWatcher& directoryWatcher() override { return watcher_; }
    SimProcesses& processes() override { return processes_; }
    SimAppleScript& appleScript() override { return appleScript_; }
    SimWorkspace& workspace() override { return workspace_; }
    SimWindowList& windowList() override { return windowList_; }
    SimPasteboard& pasteboard() override { return pasteboard_; }
    SimKeyEvents& keyEvents() override { return keyEvents_; }
    SimEventTap& eventTap() override { return eventTap_; }
    SimLocalEventMonitors& localEventMonitors() override { return localMonitors_; }
    SimInputMonitoring& inputMonitoring() override { return inputMonitoring_; }
    SimKeyRemapping& keyRemapping() override { return keyRemapping_; }
    SimKeyboardLayout& keyboardLayout() override { return keyboardLayout_; }
    SimAccessibility& accessibility() override { return accessibility_; }
    SimAlerts& alerts() override { return alerts_; }
    SimUserNotifications& userNotifications() override { return notifications_; }
    SimLoginItems& loginItems() override { return loginItems_; }
    SimAudioDevices& audioDevices() override { return audio_; }
    SimWiFi& wifi() override { return wifi_; }
    SimSystemServices& systemServices() override { return systemServices_; }
    SimHttp& http() override { return http_; }
    SimLocale& locale() override { return locale_; }
    SimScreens& screens() override { return screens_; }
    SimMainMenu& mainMenu() override { return mainMenu_; }
    SimLogging& logging() override { return logging_; }
    SimGlyphRendering& glyphRendering() override { return glyphRendering_; }
    SimPanelWindows& panelWindows() override { return panelWindows_; }
    SimSessionControl& sessionControl() override { return sessionControl_; }
    SimAppearance& appearance() override { return appearance_; }
    SimHousekeeping& housekeeping() override { return housekeeping_; }

    SimTaskRunner& simRunner(RunnerKind kind);
    // Makes every runner run its tasks as they are posted.
    void setRunnersInline(bool runsInline);

    // Runs runner tasks and main-thread tasks that are due, and whatever they post, until nothing is left.
    void runUntilIdle();
    // Moves virtual time forward, running runner tasks and due main-thread tasks along the way.
    void advance(Nanoseconds delta);

private:
    SimExecutor executor_;
    SimClock clock_{executor_};
    SimTaskRunner userInitiated_{"userInitiated", false};
    SimTaskRunner shell_{"app.velto.Velto.shell", false};
    SimTaskRunner appleScriptRunner_{"app.velto.Velto.applescript", true};
    SimTaskRunner scripts_{"app.velto.Velto.scripts", false};
    SimApplication application_;
    SimUserDefaults defaults_;
    SimFileSystem fileSystem_;
    SimBundles bundles_;
    SimDirectoryWatcher watcher_;
    SimProcesses processes_;
    SimAppleScript appleScript_;
    SimWorkspace workspace_;
    SimWindowList windowList_;
    SimPasteboard pasteboard_;
    SimKeyEvents keyEvents_;
    SimEventTap eventTap_;
    SimLocalEventMonitors localMonitors_;
    SimInputMonitoring inputMonitoring_;
    SimKeyRemapping keyRemapping_;
    SimKeyboardLayout keyboardLayout_;
    SimAccessibility accessibility_;
    SimAlerts alerts_;
    SimUserNotifications notifications_;
    SimLoginItems loginItems_;
    SimAudioDevices audio_;
    SimWiFi wifi_;
    SimSystemServices systemServices_;
    SimHttp http_;
    SimLocale locale_;
    SimScreens screens_;
    SimMainMenu mainMenu_;
    SimLogging logging_;
    SimGlyphRendering glyphRendering_;
    SimPanelWindows panelWindows_;
    SimSessionControl sessionControl_;
    SimAppearance appearance_;
    SimHousekeeping housekeeping_;
};

} // namespace velto
