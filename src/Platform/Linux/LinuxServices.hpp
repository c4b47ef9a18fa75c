#pragma once
// One factory per service of the Linux platform. Each tries the service's real backends in order and keeps
// the first this desktop supports, falling back to the honest stand-in, and logs which it chose. The first
// few are made before the runners (what the runners' tasks use) and take only the log; the rest take what
// the platform made before them. Main thread, called once each by the platform as it is made.

#include "Platform/Linux/LinuxServiceContext.hpp"
#include "Platform/Platform.hpp"

#include <memory>

namespace velto::LinuxServices {

std::unique_ptr<Logging> makeLogging();
std::unique_ptr<Clock> makeClock(Logging& logging);
std::unique_ptr<FileSystem> makeFileSystem(Logging& logging);
std::unique_ptr<Bundles> makeBundles(Logging& logging);
std::unique_ptr<LocaleService> makeLocale(Logging& logging);

std::unique_ptr<Application> makeApplication(const LinuxServiceContext& context);
std::unique_ptr<UserDefaults> makeUserDefaults(const LinuxServiceContext& context);
std::unique_ptr<DirectoryWatcher> makeDirectoryWatcher(const LinuxServiceContext& context);
std::unique_ptr<AppleScriptService> makeAppleScript(const LinuxServiceContext& context);
std::unique_ptr<Workspace> makeWorkspace(const LinuxServiceContext& context, const Bundles& bundles);
std::unique_ptr<WindowList> makeWindowList(const LinuxServiceContext& context);
std::unique_ptr<Pasteboard> makePasteboard(const LinuxServiceContext& context);
std::unique_ptr<KeyEvents> makeKeyEvents(const LinuxServiceContext& context);
std::unique_ptr<EventTap> makeEventTap(const LinuxServiceContext& context);
std::unique_ptr<LocalEventMonitors> makeLocalEventMonitors(const LinuxServiceContext& context);
std::unique_ptr<InputMonitoring> makeInputMonitoring(const LinuxServiceContext& context, EventTap& eventTap);
// The Caps Lock remap lives with the input-device tap when that is the tap, else in the X keymap.
std::unique_ptr<KeyRemapping> makeKeyRemapping(const LinuxServiceContext& context, EventTap& eventTap);
std::unique_ptr<KeyboardLayout> makeKeyboardLayout(const LinuxServiceContext& context);
std::unique_ptr<Accessibility> makeAccessibility(const LinuxServiceContext& context);
std::unique_ptr<Alerts> makeAlerts(const LinuxServiceContext& context);
std::unique_ptr<UserNotifications> makeUserNotifications(const LinuxServiceContext& context);
std::unique_ptr<LoginItems> makeLoginItems(const LinuxServiceContext& context);
std::unique_ptr<AudioDevices> makeAudioDevices(const LinuxServiceContext& context);
std::unique_ptr<WiFi> makeWiFi(const LinuxServiceContext& context);
std::unique_ptr<SystemServices> makeSystemServices(const LinuxServiceContext& context);
std::unique_ptr<Http> makeHttp(const LinuxServiceContext& context);
std::unique_ptr<Screens> makeScreens(const LinuxServiceContext& context);
std::unique_ptr<MainMenu> makeMainMenu(const LinuxServiceContext& context);
std::unique_ptr<GlyphRendering> makeGlyphRendering(const LinuxServiceContext& context);
std::unique_ptr<PanelWindows> makePanelWindows(const LinuxServiceContext& context);
std::unique_ptr<SessionControl> makeSessionControl(const LinuxServiceContext& context);
std::unique_ptr<Appearance> makeAppearance(const LinuxServiceContext& context);
std::unique_ptr<Housekeeping> makeHousekeeping(const LinuxServiceContext& context);

} // namespace velto::LinuxServices
