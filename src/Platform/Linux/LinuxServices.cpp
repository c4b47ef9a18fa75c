#include "Platform/Linux/LinuxServices.hpp"

#include "Platform/Linux/QtPanelWindows.hpp"

#include "Platform/Linux/AbsentMainMenu.hpp"
#include "Platform/Linux/AtSpiAccessibility.hpp"
#include "Platform/Linux/BackendCandidate.hpp"
#include "Platform/Linux/DismissingAlerts.hpp"
#include "Platform/Linux/EwmhAccessibility.hpp"
#include "Platform/Linux/EwmhWindowList.hpp"
#include "Platform/Linux/EwmhWorkspace.hpp"
#include "Platform/Linux/InotifyDirectoryWatcher.hpp"
#include "Platform/Linux/InputDeviceAccess.hpp"
#include "Platform/Linux/InputDeviceKeyRemapping.hpp"
#include "Platform/Linux/InputDeviceTap.hpp"
#include "Platform/Linux/JournalLogging.hpp"
#include "Platform/Linux/LinuxAlerts.hpp"
#include "Platform/Linux/LinuxAppearance.hpp"
#include "Platform/Linux/LinuxApplication.hpp"
#include "Platform/Linux/LinuxBundles.hpp"
#include "Platform/Linux/LinuxFileSystem.hpp"
#include "Platform/Linux/LinuxHousekeeping.hpp"
#include "Platform/Linux/LinuxHttp.hpp"
#include "Platform/Linux/LinuxInputMonitoring.hpp"
#include "Platform/Linux/LinuxLocale.hpp"
#include "Platform/Linux/LinuxLoginItems.hpp"
#include "Platform/Linux/LinuxPasteboard.hpp"
#include "Platform/Linux/LinuxScreens.hpp"
#include "Platform/Linux/LinuxSessionControl.hpp"
#include "Platform/Linux/LinuxSystemServices.hpp"
#include "Platform/Linux/LinuxUserDefaults.hpp"
#include "Platform/Linux/LinuxUserNotifications.hpp"
#include "Platform/Linux/LinuxWorkspace.hpp"
#include "Platform/Linux/NetworkManagerWiFi.hpp"
#include "Platform/Linux/PulseAudioDevices.hpp"
#include "Platform/Linux/QtGlyphRendering.hpp"
#include "Platform/Linux/QtLocalEventMonitors.hpp"
#include "Platform/Linux/SingleGlyphRendering.hpp"
#include "Platform/Linux/SystemClock.hpp"
#include "Platform/Linux/USKeyboardLayout.hpp"
#include "Platform/Linux/UnavailableAppearance.hpp"
#include "Platform/Linux/UnavailableAppleScript.hpp"
#include "Platform/Linux/UnavailableAudioDevices.hpp"
#include "Platform/Linux/UnavailableEventTap.hpp"
#include "Platform/Linux/UnavailableHousekeeping.hpp"
#include "Platform/Linux/UnavailableKeyEvents.hpp"
#include "Platform/Linux/UnavailableKeyRemapping.hpp"
#include "Platform/Linux/UnavailableLocalEventMonitors.hpp"
#include "Platform/Linux/UnavailableSessionControl.hpp"

#include "Platform/Linux/UnavailableSystemServices.hpp"
#include "Platform/Linux/UnavailableWiFi.hpp"
#include "Platform/Linux/UnavailableWindowList.hpp"
#include "Platform/Linux/UnknownInputMonitoring.hpp"
#include "Platform/Linux/UntrustedAccessibility.hpp"
#include "Platform/Linux/X11EventTap.hpp"
#include "Platform/Linux/X11KeyEvents.hpp"
#include "Platform/Linux/X11Keyboard.hpp"
#include "Platform/Linux/X11KeyboardLayout.hpp"
#include <QCoreApplication>

// Each table lists the real backends first, in the order they are tried, and the stand-in last.

namespace velto {

std::unique_ptr<Logging> LinuxServices::makeLogging() {
    // The log is the one service that cannot report its choice before it exists, and the journal falls back
    // to standard error message by message itself; this says which it starts with.
    auto journal = std::make_unique<JournalLogging>();
    if (journal->hasJournal()) {
        BackendChoice::logChoice(*journal, "logging", "systemd journal", {});
    } else {
        BackendChoice::logChoice(*journal, "logging", "standard error", {"systemd journal"});
    }
    return journal;
}

std::unique_ptr<Clock> LinuxServices::makeClock(Logging& logging) {
    const std::vector<BackendCandidate<Clock>> candidates = {
        {"system clock", [] { return std::make_unique<SystemClock>(); }},
    };
    return chooseBackend(logging, "clock", candidates);
}

std::unique_ptr<FileSystem> LinuxServices::makeFileSystem(Logging& logging) {
    const std::vector<BackendCandidate<FileSystem>> candidates = {
        {"POSIX", [] { return std::make_unique<LinuxFileSystem>(); }},
    };
    return chooseBackend(logging, "file system", candidates);
}

std::unique_ptr<Bundles> LinuxServices::makeBundles(Logging& logging) {
    const std::vector<BackendCandidate<Bundles>> candidates = {
        {".app folders and desktop entries", [] { return std::make_unique<LinuxBundles>(); }},
    };
    return chooseBackend(logging, "bundles", candidates);
}

std::unique_ptr<LocaleService> LinuxServices::makeLocale(Logging& logging) {
    const std::vector<BackendCandidate<LocaleService>> candidates = {
        {"ICU and the system time zone", [] { return std::make_unique<LinuxLocale>(); }},
    };
    return chooseBackend(logging, "locale", candidates);
}

std::unique_ptr<Application> LinuxServices::makeApplication(const LinuxServiceContext& context) {
    const std::vector<BackendCandidate<Application>> candidates = {
        {"Velto", [&] { return std::make_unique<LinuxApplication>(&context.processes); }},
    };
    return chooseBackend(context.logging, "application", candidates);
}

std::unique_ptr<UserDefaults> LinuxServices::makeUserDefaults(const LinuxServiceContext& context) {
    const std::vector<BackendCandidate<UserDefaults>> candidates = {
        {"property lists",
         [&] {
             return std::make_unique<LinuxUserDefaults>(context.configurationHome + "/velto",
                                                        LinuxApplication::identifier);
         }},
    };
    return chooseBackend(context.logging, "user defaults", candidates);
}

std::unique_ptr<DirectoryWatcher> LinuxServices::makeDirectoryWatcher(const LinuxServiceContext& context) {
    const std::vector<BackendCandidate<DirectoryWatcher>> candidates = {
        {"inotify", [] { return std::make_unique<InotifyDirectoryWatcher>(); }},
    };
    return chooseBackend(context.logging, "folder watching", candidates);
}

std::unique_ptr<AppleScriptService> LinuxServices::makeAppleScript(const LinuxServiceContext& context) {
    const std::vector<BackendCandidate<AppleScriptService>> candidates = {
        {"unavailable", [] { return std::make_unique<UnavailableAppleScript>(); }},
    };
    return chooseBackend(context.logging, "automation scripts", candidates);
}

std::unique_ptr<Workspace> LinuxServices::makeWorkspace(const LinuxServiceContext& context,
                                                        const Bundles& bundles) {
    const std::vector<BackendCandidate<Workspace>> candidates = {
        {"EWMH",
         [&]() -> std::unique_ptr<Workspace> {
             return EwmhWorkspace::create(context.mainThread,
                                          std::make_unique<LinuxWorkspace>(context.mainThread, context.shell,
                                                                           context.processes,
                                                                           context.instances),
                                          context.instances, bundles, context.raises);
         }},
        {"Velto's instances and xdg-open",
         [&] {
             return std::make_unique<LinuxWorkspace>(context.mainThread, context.shell, context.processes,
                                                     context.instances);
         }},
    };
    return chooseBackend(context.logging, "workspace", candidates);
}

std::unique_ptr<WindowList> LinuxServices::makeWindowList(const LinuxServiceContext& context) {
    const std::vector<BackendCandidate<WindowList>> candidates = {
        {"EWMH", [] { return EwmhWindowList::create(); }},
        {"unavailable", [] { return std::make_unique<UnavailableWindowList>(); }},
    };
    return chooseBackend(context.logging, "window list", candidates);
}

std::unique_ptr<Pasteboard> LinuxServices::makePasteboard(const LinuxServiceContext& context) {
    const std::vector<BackendCandidate<Pasteboard>> candidates = {
        {"Qt clipboard", [] { return std::make_unique<LinuxPasteboard>(); }},
    };
    return chooseBackend(context.logging, "pasteboard", candidates);
}

std::unique_ptr<KeyEvents> LinuxServices::makeKeyEvents(const LinuxServiceContext& context) {
    const std::vector<BackendCandidate<KeyEvents>> candidates = {
        {"XTest", [] { return X11KeyEvents::connect(); }},
        {"unavailable", [] { return std::make_unique<UnavailableKeyEvents>(); }},
    };
    return chooseBackend(context.logging, "synthetic keys", candidates);
}

std::unique_ptr<EventTap> LinuxServices::makeEventTap(const LinuxServiceContext& context) {
    const std::vector<BackendCandidate<EventTap>> candidates = {
        {"input devices",
         [&] { return InputDeviceTap::forThisMachine(context.mainThread, context.logging); }},
        {"X11", [] { return X11EventTap::connect(); }},
        {"unavailable", [] { return std::make_unique<UnavailableEventTap>(); }},
    };
    return chooseBackend(context.logging, "event tap", candidates);
}

std::unique_ptr<LocalEventMonitors>
LinuxServices::makeLocalEventMonitors(const LinuxServiceContext& context) {
    const std::vector<BackendCandidate<LocalEventMonitors>> candidates = {
        {"Qt event filter",
         []() -> std::unique_ptr<LocalEventMonitors> {
             if (!QCoreApplication::instance()) {
                 return nullptr;
             }
             return std::make_unique<QtLocalEventMonitors>();
         }},
        {"unavailable", [] { return std::make_unique<UnavailableLocalEventMonitors>(); }},
    };
    return chooseBackend(context.logging, "local key monitors", candidates);
}

std::unique_ptr<InputMonitoring> LinuxServices::makeInputMonitoring(const LinuxServiceContext& context,
                                                                    EventTap& eventTap) {
    const std::vector<BackendCandidate<InputMonitoring>> candidates = {
        {"input devices and X11",
         [&]() -> std::unique_ptr<InputMonitoring> {
             LinuxInputMonitoring::Means means;
             means.mayReadDevices = [] { return InputDeviceAccess::mayReadDevices(); };
             means.mayWriteUinput = [] { return InputDeviceAccess::mayWriteUinput(); };
             if (std::shared_ptr<X11Keyboard> x = X11Keyboard::connect()) {
                 means.xDisplay = true;
                 means.xTest = x->hasXTest();
                 means.setCapsLockThroughXkb = [x](bool on) { return x->setCapsLockState(on); };
             }
             if (auto* tap = dynamic_cast<InputDeviceTap*>(&eventTap)) {
                 means.setCapsLockThroughUinput = [tap](bool on) { return tap->setCapsLockState(on); };
             }
             if (!means.xDisplay && !InputDeviceAccess::hasInputDevices()) {
                 return nullptr; // neither way of listening exists here
             }
             return std::make_unique<LinuxInputMonitoring>(std::move(means), context.logging);
         }},
        {"unknown", [] { return std::make_unique<UnknownInputMonitoring>(); }},
    };
    return chooseBackend(context.logging, "input monitoring", candidates);
}

std::unique_ptr<KeyRemapping> LinuxServices::makeKeyRemapping(const LinuxServiceContext& context,
                                                              EventTap& eventTap) {
    const std::vector<BackendCandidate<KeyRemapping>> candidates = {
        {"the input-device tap",
         [&]() -> std::unique_ptr<KeyRemapping> {
             if (auto* tap = dynamic_cast<InputDeviceTap*>(&eventTap)) {
                 return std::make_unique<InputDeviceKeyRemapping>(*tap);
             }
             return nullptr;
         }},
        {"X11 keymap", [] { return X11Keyboard::connect(); }},
        {"unavailable", [] { return std::make_unique<UnavailableKeyRemapping>(); }},
    };
    return chooseBackend(context.logging, "key remapping", candidates);
}

std::unique_ptr<KeyboardLayout> LinuxServices::makeKeyboardLayout(const LinuxServiceContext& context) {
    const std::vector<BackendCandidate<KeyboardLayout>> candidates = {
        {"XKB", [] { return X11KeyboardLayout::connect(); }},
        {"US layout", [] { return std::make_unique<USKeyboardLayout>(); }},
    };
    return chooseBackend(context.logging, "keyboard layout", candidates);
}

std::unique_ptr<Accessibility> LinuxServices::makeAccessibility(const LinuxServiceContext& context) {
    const std::vector<BackendCandidate<Accessibility>> candidates = {
        {"EWMH windows and AT-SPI menus",
         [&] { return EwmhAccessibility::create(context.raises, std::make_unique<AtSpiAccessibility>()); }},
        {"untrusted", [] { return std::make_unique<UntrustedAccessibility>(); }},
    };
    return chooseBackend(context.logging, "accessibility", candidates);
}

std::unique_ptr<Alerts> LinuxServices::makeAlerts(const LinuxServiceContext& context) {
    const std::vector<BackendCandidate<Alerts>> candidates = {
        // Dismisses every alert until the views install their dialog.
        {"dialog", [&] { return std::make_unique<LinuxAlerts>(context.mainThread); }},
    };
    return chooseBackend(context.logging, "alerts", candidates);
}

std::unique_ptr<UserNotifications> LinuxServices::makeUserNotifications(const LinuxServiceContext& context) {
    const std::vector<BackendCandidate<UserNotifications>> candidates = {
        {"freedesktop notifications", [] { return std::make_unique<LinuxUserNotifications>(); }},
    };
    return chooseBackend(context.logging, "notifications", candidates);
}

std::unique_ptr<LoginItems> LinuxServices::makeLoginItems(const LinuxServiceContext& context) {
    const std::vector<BackendCandidate<LoginItems>> candidates = {
        {"XDG autostart",
         [&] {
             return std::make_unique<LinuxLoginItems>(context.configurationHome + "/autostart",
                                                      context.executablePath);
         }},
    };
    return chooseBackend(context.logging, "login item", candidates);
}

std::unique_ptr<AudioDevices> LinuxServices::makeAudioDevices(const LinuxServiceContext& context) {
    const std::vector<BackendCandidate<AudioDevices>> candidates = {
        {"PulseAudio", [&] { return PulseAudioDevices::create(context.mainThread); }},
        {"unavailable", [] { return std::make_unique<UnavailableAudioDevices>(); }},
    };
    return chooseBackend(context.logging, "audio devices", candidates);
}

std::unique_ptr<WiFi> LinuxServices::makeWiFi(const LinuxServiceContext& context) {
    const std::vector<BackendCandidate<WiFi>> candidates = {
        {"NetworkManager", [] { return NetworkManagerWiFi::create(); }},
        {"unavailable", [] { return std::make_unique<UnavailableWiFi>(); }},
    };
    return chooseBackend(context.logging, "Wi-Fi", candidates);
}

std::unique_ptr<SystemServices> LinuxServices::makeSystemServices(const LinuxServiceContext& context) {
    const std::vector<BackendCandidate<SystemServices>> candidates = {
        {"logind, BlueZ and GNOME settings", [] { return LinuxSystemServices::create(); }},
        {"unavailable", [] { return std::make_unique<UnavailableSystemServices>(); }},
    };
    return chooseBackend(context.logging, "system services", candidates);
}

std::unique_ptr<Http> LinuxServices::makeHttp(const LinuxServiceContext& context) {
    const std::vector<BackendCandidate<Http>> candidates = {
        {"Qt network", [] { return std::make_unique<LinuxHttp>(); }},
    };
    return chooseBackend(context.logging, "HTTP", candidates);
}

std::unique_ptr<Screens> LinuxServices::makeScreens(const LinuxServiceContext& context) {
    const std::vector<BackendCandidate<Screens>> candidates = {
        {"Qt screens", [] { return std::make_unique<LinuxScreens>(); }},
    };
    return chooseBackend(context.logging, "screens", candidates);
}

std::unique_ptr<MainMenu> LinuxServices::makeMainMenu(const LinuxServiceContext& context) {
    const std::vector<BackendCandidate<MainMenu>> candidates = {
        {"absent", [] { return std::make_unique<AbsentMainMenu>(); }},
    };
    return chooseBackend(context.logging, "main menu", candidates);
}

std::unique_ptr<GlyphRendering> LinuxServices::makeGlyphRendering(const LinuxServiceContext& context) {
    const std::vector<BackendCandidate<GlyphRendering>> candidates = {
        {"installed fonts", [] { return std::make_unique<QtGlyphRendering>(); }},
    };
    return chooseBackend(context.logging, "glyph rendering", candidates);
}

std::unique_ptr<PanelWindows> LinuxServices::makePanelWindows(const LinuxServiceContext& context) {
    const std::vector<BackendCandidate<PanelWindows>> candidates = {
        {"Qt widgets", [] { return std::make_unique<QtPanelWindows>(); }},
    };
    return chooseBackend(context.logging, "panel windows", candidates);
}

std::unique_ptr<SessionControl> LinuxServices::makeSessionControl(const LinuxServiceContext& context) {
    const std::vector<BackendCandidate<SessionControl>> candidates = {
        {"logind", [] { return LinuxSessionControl::create(); }},
        {"unavailable", [&] { return std::make_unique<UnavailableSessionControl>(context.mainThread); }},
    };
    return chooseBackend(context.logging, "session control", candidates);
}

std::unique_ptr<Appearance> LinuxServices::makeAppearance(const LinuxServiceContext& context) {
    const std::vector<BackendCandidate<Appearance>> candidates = {
        {"portal and GSettings", [&] { return LinuxAppearance::create(context.mainThread); }},
        {"unavailable", [&] { return std::make_unique<UnavailableAppearance>(context.mainThread); }},
    };
    return chooseBackend(context.logging, "appearance", candidates);
}

std::unique_ptr<Housekeeping> LinuxServices::makeHousekeeping(const LinuxServiceContext& context) {
    const std::vector<BackendCandidate<Housekeeping>> candidates = {
        {"trash, UDisks2 and resolved",
         [&] {
             return LinuxHousekeeping::create(context.fileSystem.applicationSupportDirectory(),
                                              context.userInitiated, context.mainThread);
         }},
        {"unavailable", [&] { return std::make_unique<UnavailableHousekeeping>(context.mainThread); }},
    };
    return chooseBackend(context.logging, "housekeeping", candidates);
}

} // namespace velto
