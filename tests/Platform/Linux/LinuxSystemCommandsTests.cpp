// The twenty system commands on the Linux backends, against real D-Bus services started by the test: mock
// logind, resolved and UDisks2 on a private system bus, a screen saver, session manager and file manager on
// a private session bus, and the trash in a temporary home. The rest of the platform is the simulated one,
// which records every tool command line, so the table also shows that no command runs any tool.

#include "Commands/SystemCommands.hpp"
#include "Model/VeltoSettings.hpp"
#include "Platform/Linux/DBusTestServices.hpp"
#include "Platform/Linux/LinuxHousekeeping.hpp"
#include "Platform/Linux/LinuxSessionControl.hpp"
#include "Platform/Linux/LinuxTestSupport.hpp"
#include "Platform/Linux/TrashFolders.hpp"
#include "Platform/Linux/UnavailableAppearance.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <QDBusMetaType>
#include <QDBusObjectPath>

#include <filesystem>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

using namespace velto;
using namespace velto::test;

namespace {

// Display power through the seam: Xvfb and a test machine have none, so the call itself is recorded.
class RecordingDisplayPower final : public DisplayPower {
public:
    explicit RecordingDisplayPower(int& calls, ServiceOutcome answer) : calls_(calls), answer_(answer) {}
    ServiceOutcome turnOff() override {
        ++calls_;
        return answer_;
    }

private:
    int& calls_;
    ServiceOutcome answer_;
};

// The simulated platform with the Linux backends of the system commands in place of its own.
class LinuxBackedPlatform final : public Platform {
public:
    LinuxBackedPlatform(SimPlatform& sim, SessionControl& session, Housekeeping& housekeeping,
                        Appearance& appearance)
        : sim_(sim), session_(session), housekeeping_(housekeeping), appearance_(appearance) {
        Platform::install(this);
    }
    ~LinuxBackedPlatform() override { Platform::install(&sim_); }

    Executor& executor() override { return sim_.executor(); }
    TaskRunner& runner(RunnerKind kind) override { return sim_.runner(kind); }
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
    SessionControl& sessionControl() override { return session_; }
    Appearance& appearance() override { return appearance_; }
    Housekeeping& housekeeping() override { return housekeeping_; }

private:
    SimPlatform& sim_;
    SessionControl& session_;
    Housekeeping& housekeeping_;
    Appearance& appearance_;
};

std::string outcomeName(ServiceOutcome outcome) {
    switch (outcome) {
    case ServiceOutcome::done:
        return "done";
    case ServiceOutcome::unavailable:
        return "unavailable";
    case ServiceOutcome::failed:
        return "failed";
    }
    return "?";
}

// Waits for one request's answer, running the Qt loop (the bus) and the simulated main thread (the answers
// that come through it).
ServiceOutcome await(SimPlatform& sim, const std::function<void(ServiceCompletion)>& request) {
    std::optional<ServiceOutcome> outcome;
    request([&](ServiceOutcome o) { outcome = o; });
    processEventsUntil([&] {
        sim.runUntilIdle();
        return outcome.has_value();
    });
    return outcome.value_or(ServiceOutcome::failed);
}

struct Services {
    PrivateBus systemBus;
    PrivateBus sessionBus;
    std::vector<std::unique_ptr<DBusMock>> mocks;

    DBusMock& start(bool system, std::vector<std::string> arguments) {
        mocks.push_back(
            std::make_unique<DBusMock>(system ? systemBus : sessionBus, system, std::move(arguments)));
        return *mocks.back();
    }
    DBusMock& generic(bool system, const char* name, const char* path, const char* interfaceName,
                      std::vector<std::pair<const char*, const char*>> methods, bool objectManager = false) {
        std::vector<std::string> arguments;
        if (objectManager) {
            arguments.push_back("-m");
        }
        arguments.insert(arguments.end(), {name, path, interfaceName});
        DBusMock& mock = start(system, arguments);
        for (const auto& [method, signature] : methods) {
            EXPECT_TRUE(mock.control(
                path, "AddMethod",
                {QString(interfaceName), QString(method), QString(signature), QString(""), QString("")}))
                << method;
        }
        return mock;
    }
};

// How many calls each mock has logged so far.
std::vector<std::size_t> callCounts(const Services& services) {
    std::vector<std::size_t> counts;
    for (const auto& mock : services.mocks) {
        counts.push_back(mock->calls().size());
    }
    return counts;
}

// The calls logged since the counts were taken, mock by mock.
std::vector<std::string> callsSince(const Services& services, const std::vector<std::size_t>& counts) {
    std::vector<std::string> calls;
    for (std::size_t i = 0; i < services.mocks.size(); ++i) {
        const auto logged = services.mocks[i]->calls();
        calls.insert(calls.end(), logged.begin() + static_cast<long>(counts[i]), logged.end());
    }
    return calls;
}

} // namespace

TEST(LinuxSystemCommandsTest, EachCommandMakesItsBusCallOrAnswersUnavailableAndRunsNoTool) {
    Services services;
    services.start(true, {"--template", "logind"});
    services.generic(true, "org.freedesktop.resolve1", "/org/freedesktop/resolve1",
                     "org.freedesktop.resolve1.Manager", {{"FlushCaches", ""}});
    services.generic(false, "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                     "org.freedesktop.ScreenSaver", {{"SetActive", "b"}});
    services.generic(false, "org.gnome.SessionManager", "/org/gnome/SessionManager",
                     "org.gnome.SessionManager", {{"Logout", "u"}});
    services.generic(false, "org.gnome.Nautilus", "/org/gnome/Nautilus", "org.freedesktop.Application",
                     {{"ActivateAction", "sava{sv}"}});
    services.generic(true, "org.freedesktop.UDisks2", "/org/freedesktop/UDisks2",
                     "org.freedesktop.UDisks2.Manager", {}, true);

    TemporaryFolder home;
    std::filesystem::create_directories(home / "Trash/files");
    std::filesystem::create_directories(home / "Trash/info");
    writeFile(home / "Trash/files/old.txt", "old");
    writeFile(home / "Trash/info/old.txt.trashinfo", "[Trash Info]\nPath=/tmp/old.txt\n");

    SimPlatform sim;
    sim.alerts().automaticAnswer = 0; // every confirmation confirmed
    int displayOffs = 0;
    LinuxSessionControl session(services.systemBus.connect(), services.sessionBus.connect(),
                                std::make_unique<RecordingDisplayPower>(displayOffs, ServiceOutcome::done));
    LinuxHousekeeping housekeeping(services.systemBus.connect(), services.sessionBus.connect(),
                                   {home / "Trash", [] { return std::vector<std::string>{}; }, 1000},
                                   sim.runner(RunnerKind::userInitiated), sim.executor());
    UnavailableAppearance appearance(sim.executor());
    LinuxBackedPlatform linux(sim, session, housekeeping, appearance);
    VeltoSettings settings{sim.userDefaults()};

    struct Row {
        const char* id;
        std::vector<std::string> calls; // logged by the mocks, in order
    };
    const Row rows[] = {
        {"cmd:sleep-display", {}},
        {"cmd:sleep", {"CanSuspend", "Suspend False"}},
        {"cmd:screen-saver", {"SetActive True"}},
        {"cmd:log-out", {"Logout 1"}},
        {"cmd:restart", {"CanReboot", "Reboot False"}},
        {"cmd:shut-down", {"CanPowerOff", "PowerOff False"}},
        {"cmd:dark-mode", {}},
        {"cmd:empty-trash", {}},
        {"cmd:eject-all", {"GetManagedObjects"}},
        {"cmd:hidden-files", {}},
        {"cmd:restart-finder", {"ActivateAction \"quit\" [] {}"}},
        {"cmd:restart-dock", {}},
        {"cmd:flush-dns", {"FlushCaches"}},
    };
    const auto items = SystemCommands::all(settings);
    for (const auto& row : rows) {
        const auto before = callCounts(services);
        const auto item =
            std::find_if(items.begin(), items.end(), [&](const LaunchItem& i) { return i.id == row.id; });
        ASSERT_NE(item, items.end()) << row.id;
        item->run();
        // The answers come later, from the other processes: wait until each mock has logged what it should.
        processEventsUntil(
            [&] {
                sim.runUntilIdle();
                return callsSince(services, before).size() >= row.calls.size();
            },
            std::chrono::seconds(10));
        sim.runUntilIdle();
        EXPECT_EQ(callsSince(services, before), row.calls) << row.id;
    }
    EXPECT_EQ(displayOffs, 1);
    EXPECT_FALSE(std::filesystem::exists(home / "Trash/files/old.txt"));
    EXPECT_FALSE(std::filesystem::exists(home / "Trash/info/old.txt.trashinfo"));
    // No command ran a tool: no macOS tool name ("pmset", "killall", "defaults", "networksetup") nor any
    // other.
    EXPECT_TRUE(sim.processes().commandLines().empty());
    EXPECT_TRUE(sim.appleScript().sources().empty());
}

TEST(LinuxSystemCommandsTest, AvailabilityFollowsTheCanAnswersAndFailuresAreReported) {
    Services services;
    services.start(true, {"--template", "logind", "-p", R"({"CanSuspend": "no", "CanReboot": "challenge"})"});
    SimPlatform sim;
    int displayOffs = 0;
    LinuxSessionControl session(
        services.systemBus.connect(), services.sessionBus.connect(),
        std::make_unique<RecordingDisplayPower>(displayOffs, ServiceOutcome::unavailable));
    LinuxHousekeeping housekeeping(services.systemBus.connect(), services.sessionBus.connect(),
                                   {"/nonexistent/Trash", [] { return std::vector<std::string>{}; }, 1000},
                                   sim.runner(RunnerKind::userInitiated), sim.executor());

    struct Row {
        const char* what;
        std::function<void(ServiceCompletion)> request;
        ServiceOutcome expected;
    };
    const Row rows[] = {
        {"suspend when logind says no", [&](ServiceCompletion c) { session.sleepSystem(std::move(c)); },
         ServiceOutcome::unavailable},
        {"reboot after authorization", [&](ServiceCompletion c) { session.restart(std::move(c)); },
         ServiceOutcome::done},
        {"power off", [&](ServiceCompletion c) { session.shutDown(std::move(c)); }, ServiceOutcome::done},
        {"a display server without DPMS", [&](ServiceCompletion c) { session.sleepDisplay(std::move(c)); },
         ServiceOutcome::unavailable},
        {"no screen saver", [&](ServiceCompletion c) { session.startScreenSaver(std::move(c)); },
         ServiceOutcome::unavailable},
        {"no session manager and no session of ours",
         [&](ServiceCompletion c) { session.logOut(std::move(c)); }, ServiceOutcome::unavailable},
        {"no resolver", [&](ServiceCompletion c) { housekeeping.flushDNS(std::move(c)); },
         ServiceOutcome::unavailable},
        {"no disk service", [&](ServiceCompletion c) { housekeeping.ejectAllDisks(std::move(c)); },
         ServiceOutcome::unavailable},
        {"no file manager", [&](ServiceCompletion c) { housekeeping.restartFileManager(std::move(c)); },
         ServiceOutcome::unavailable},
        {"no dock", [&](ServiceCompletion c) { housekeeping.restartDock(std::move(c)); },
         ServiceOutcome::unavailable},
        {"an empty trash", [&](ServiceCompletion c) { housekeeping.emptyTrash(std::move(c)); },
         ServiceOutcome::done},
    };
    ScopedEnvironment noSession("XDG_SESSION_ID", std::nullopt);
    for (const auto& row : rows) {
        EXPECT_EQ(outcomeName(await(sim, row.request)), outcomeName(row.expected)) << row.what;
    }
    const auto calls = services.mocks[0]->calls();
    EXPECT_EQ(calls, (std::vector<std::string>{"CanSuspend", "CanReboot", "Reboot True", "CanPowerOff",
                                               "PowerOff False"}));
}

TEST(LinuxSystemCommandsTest, AServiceThatRefusesIsAFailureAndLogOutFallsBackToEndingOurSession) {
    Services services;
    services.start(true, {"--template", "logind"});
    // A resolver that refuses (no permission, as without authorization).
    DBusMock& resolver = services.generic(true, "org.freedesktop.resolve1", "/org/freedesktop/resolve1",
                                          "org.freedesktop.resolve1.Manager", {});
    EXPECT_TRUE(resolver.control("/org/freedesktop/resolve1", "AddMethod",
                                 {QString("org.freedesktop.resolve1.Manager"), QString("FlushCaches"),
                                  QString(""), QString(""),
                                  QString("raise dbus.exceptions.DBusException('denied', "
                                          "name='org.freedesktop.DBus.Error.AccessDenied')")}));
    SimPlatform sim;
    LinuxSessionControl session(services.systemBus.connect(), services.sessionBus.connect(), nullptr);
    LinuxHousekeeping housekeeping(services.systemBus.connect(), services.sessionBus.connect(),
                                   {"/nonexistent/Trash", [] { return std::vector<std::string>{}; }, 1000},
                                   sim.runner(RunnerKind::userInitiated), sim.executor());
    EXPECT_EQ(outcomeName(await(sim, [&](ServiceCompletion c) { housekeeping.flushDNS(std::move(c)); })),
              "failed");

    ScopedEnvironment ourSession("XDG_SESSION_ID", std::string("c7"));
    EXPECT_EQ(outcomeName(await(sim, [&](ServiceCompletion c) { session.logOut(std::move(c)); })), "done");
    EXPECT_EQ(services.mocks[0]->calls(), (std::vector<std::string>{"TerminateSession \"c7\""}));
}

TEST(LinuxSystemCommandsTest, EjectUnmountsThenEjectsRemovableDrivesAndLeavesSystemDisks) {
    qDBusRegisterMetaType<QList<QByteArray>>();
    Services services;
    DBusMock& udisks = services.generic(true, "org.freedesktop.UDisks2", "/org/freedesktop/UDisks2",
                                        "org.freedesktop.UDisks2.Manager", {}, true);
    const QString base = "/org/freedesktop/UDisks2/";
    auto addFilesystem = [&](const char* name, const char* drive, bool system) {
        const QString path = base + "block_devices/" + name;
        QVariantMap block{{"Drive", QVariant::fromValue(QDBusObjectPath(base + "drives/" + drive))},
                          {"HintSystem", system},
                          {"HintIgnore", false}};
        EXPECT_TRUE(udisks.control(
            "/org/freedesktop/UDisks2", "AddObject",
            {path, QString("org.freedesktop.UDisks2.Block"), block, QVariant::fromValue(QList<QVariant>())}));
        // MountPoints (aay) as a list of NUL-terminated byte strings.
        QVariantMap filesystem{
            {"MountPoints", QVariant::fromValue(QList<QByteArray>{QByteArray("/media/x\0", 9)})}};
        EXPECT_TRUE(udisks.control(path.toStdString(), "AddProperties",
                                   {QString("org.freedesktop.UDisks2.Filesystem"), filesystem}));
        EXPECT_TRUE(udisks.control(path.toStdString(), "AddMethod",
                                   {QString("org.freedesktop.UDisks2.Filesystem"), QString("Unmount"),
                                    QString("a{sv}"), QString(""), QString("")}));
    };
    auto addDrive = [&](const char* name, bool removable) {
        const QString path = base + "drives/" + name;
        QVariantMap drive{{"Removable", removable},
                          {"Ejectable", removable},
                          {"MediaRemovable", false},
                          {"CanPowerOff", removable}};
        EXPECT_TRUE(udisks.control(
            "/org/freedesktop/UDisks2", "AddObject",
            {path, QString("org.freedesktop.UDisks2.Drive"), drive, QVariant::fromValue(QList<QVariant>())}));
        EXPECT_TRUE(udisks.control(path.toStdString(), "AddMethod",
                                   {QString("org.freedesktop.UDisks2.Drive"), QString("Eject"),
                                    QString("a{sv}"), QString(""), QString("")}));
    };
    addDrive("stick", true);
    addDrive("internal", false);
    addFilesystem("sdb1", "stick", false);
    addFilesystem("sda2", "internal", true);

    SimPlatform sim;
    LinuxHousekeeping housekeeping(services.systemBus.connect(), services.sessionBus.connect(),
                                   {"/nonexistent/Trash", [] { return std::vector<std::string>{}; }, 1000},
                                   sim.runner(RunnerKind::userInitiated), sim.executor());
    EXPECT_EQ(outcomeName(await(sim, [&](ServiceCompletion c) { housekeeping.ejectAllDisks(std::move(c)); })),
              "done");
    std::vector<std::string> calls;
    for (const auto& call : udisks.calls()) {
        if (call.rfind("Unmount", 0) == 0 || call.rfind("Eject", 0) == 0) {
            calls.push_back(call.substr(0, call.find(' ')));
        }
    }
    // Only the stick, its file system first.
    EXPECT_EQ(calls, (std::vector<std::string>{"Unmount", "Eject"}));
}

TEST(LinuxTrashTest, EmptiesTheHomeTrashAndEachVolumesTrashButNotAnUnsafeSharedOne) {
    TemporaryFolder home;
    TemporaryFolder volume;
    TemporaryFolder other;
    const unsigned uid = 1234;
    const std::string id = std::to_string(uid);
    for (const std::string& trash : {home / "Trash", volume / (".Trash-" + id), volume / (".Trash/" + id)}) {
        std::filesystem::create_directories(trash + "/files/folder");
        std::filesystem::create_directories(trash + "/info");
        writeFile(trash + "/files/folder/a.txt", "a");
        writeFile(trash + "/info/folder.trashinfo", "[Trash Info]\n");
    }
    ::chmod((volume / ".Trash").c_str(), 01777);
    // A trashed link to a file outside: the link goes, what it points to stays.
    writeFile(other / "keep.txt", "keep");
    std::filesystem::create_symlink(other / "keep.txt", home / "Trash/files/link");
    // A shared .Trash without the sticky bit is not trusted.
    TemporaryFolder unsafe;
    std::filesystem::create_directories(unsafe / (".Trash/" + id + "/files"));
    writeFile(unsafe / (".Trash/" + id + "/files/b.txt"), "b");

    const auto folders = TrashFolders::existing(home / "Trash", {volume.path(), unsafe.path()}, uid);
    EXPECT_EQ(folders, (std::vector<std::string>{home / "Trash", volume / (".Trash/" + id),
                                                 volume / (".Trash-" + id)}));
    EXPECT_TRUE(TrashFolders::empty(folders));
    for (const auto& folder : folders) {
        EXPECT_TRUE(std::filesystem::is_empty(folder + "/files")) << folder;
        EXPECT_TRUE(std::filesystem::is_empty(folder + "/info")) << folder;
    }
    EXPECT_EQ(readFile(other / "keep.txt"), std::optional<std::string>("keep"));
    EXPECT_TRUE(std::filesystem::exists(unsafe / (".Trash/" + id + "/files/b.txt")));
}
