#include "App/AppDelegate.hpp"

#include "Base/Json.hpp"
#include "Hotkey/HyperKey.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include "SimMappingTool.hpp"

#include <gtest/gtest.h>

#include <filesystem>

using namespace velto;
using namespace std::chrono_literals;

namespace {

class AppDelegateEdgeTest : public ::testing::Test {
protected:
    SimPlatform sim;
    SimWorkspace& ws = sim.workspace();
    std::chrono::system_clock::time_point launched = std::chrono::system_clock::time_point(1'000'000s);
    const std::string bundleID = "app.velto.Velto";
    int setupWindows = 0;
    int updateChecks = 0;

    std::unique_ptr<AppDelegate> make() {
        Neighbours neighbours;
        neighbours.showSetupWindow = [this](VeltoController&) { ++setupWindows; };
        return std::make_unique<AppDelegate>(neighbours, [this] { ++updateChecks; });
    }

    RunningApp instance(int pid, std::optional<std::chrono::system_clock::time_point> date) {
        return ws.makeApp(pid, bundleID, "Velto", ActivationPolicy::accessory, date);
    }
};

} // namespace

// The old copy quits while the new one runs and leaves the remap; the new one finds its own remap in place,
// keeps owning it, and removes it when it quits alone. The flag itself is left as it was at quit.
TEST_F(AppDelegateEdgeTest, AnOverlappingRelaunchKeepsOwningTheRemapAndRemovesItAtTheLastQuit) {
    MappingTool tool;
    tool.install(sim);
    tool.mappings() = {{HyperKey::capsLock, HyperKey::f18}};
    sim.userDefaults().set("capsLockIsHyper", true);
    sim.userDefaults().set("ownsHyperMapping", true);
    auto self = instance(4242, launched);
    auto old = instance(100, launched - 30s);
    ws.addRunning(self);
    ws.addRunning(old);

    auto delegate = make();
    delegate->applicationDidFinishLaunching();
    EXPECT_EQ(ws.terminated, (std::vector<RunningApp>{old}));
    ws.quitApp(old); // it saw this copy running and left the remap
    sim.runUntilIdle();
    EXPECT_TRUE(tool.remapInstalled());
    EXPECT_TRUE(tool.writes().empty());
    EXPECT_TRUE(delegate->controller().settings().ownsHyperMapping());

    delegate->applicationWillTerminate();
    EXPECT_FALSE(tool.remapInstalled());
    EXPECT_TRUE(sim.userDefaults().boolean("ownsHyperMapping"));
}

TEST_F(AppDelegateEdgeTest, TheUpdateCommandReachesTheUpdaterOnceLaunched) {
    ws.addRunning(instance(4242, launched));
    auto delegate = make();
    auto& controller = delegate->controller();
    auto runUpdate = [&] {
        for (const auto& i : controller.catalogue()) {
            if (i.id == "cmd:velto-update") {
                controller.run(i);
            }
        }
        sim.runUntilIdle();
    };
    runUpdate(); // before launching finished: nothing
    EXPECT_EQ(updateChecks, 0);
    delegate->applicationDidFinishLaunching();
    runUpdate();
    EXPECT_EQ(updateChecks, 1);
}

TEST_F(AppDelegateEdgeTest, OnlyTheStartUpReindexPrunes) {
    ws.addRunning(instance(4242, launched));
    auto app = sim.fileSystem().homeDirectory() + "/Applications/Keep.app";
    std::filesystem::create_directories(app + "/Contents");
    sim.bundles().setInfoDictionary(
        app, PropertyDictionary{{"CFBundleName", std::string("Keep")},
                                {"CFBundleIdentifier", std::string("com.example.keep")}});
    {
        UsageStore seed(sim.userDefaults());
        seed.record("app:" + app, "keep");
        seed.record("glyph:\xF0\x9F\x98\x80", "smile");
    }
    auto delegate = make();
    auto& usage = delegate->controller().usage();
    delegate->applicationDidFinishLaunching();
    sim.runUntilIdle();
    EXPECT_EQ(usage.records().count("app:" + app), 1u);
    EXPECT_EQ(usage.records().count("glyph:\xF0\x9F\x98\x80"), 0u);

    usage.record("glyph:\xF0\x9F\x98\x80", "smile"); // learned again in this run
    delegate->controller().applySettings();
    sim.runUntilIdle();
    EXPECT_EQ(usage.records().count("glyph:\xF0\x9F\x98\x80"), 1u);
}

TEST_F(AppDelegateEdgeTest, SetupWindowTable) {
    struct Case {
        const char* name;
        bool tapRefused;
        const char* activation;
        InputMonitoringAccess inputMonitoring;
        std::optional<bool> regrant; // none: no key stored
        bool opens;
    };
    const Case cases[] = {
        {"healthy, no key", false, "rightCommand", InputMonitoringAccess::granted, std::nullopt, false},
        {"healthy, key false", false, "rightCommand", InputMonitoringAccess::granted, false, false},
        {"healthy, key true", false, "rightCommand", InputMonitoringAccess::granted, true, true},
        {"stale grant", true, "rightCommand", InputMonitoringAccess::granted, std::nullopt, true},
        {"Caps Lock without Input Monitoring", false, "capsLock", InputMonitoringAccess::denied, std::nullopt,
         true},
        {"a combination without Input Monitoring", false, "keyCombo", InputMonitoringAccess::denied,
         std::nullopt, true},
        {"a modifier tap needs no Input Monitoring", false, "rightCommand", InputMonitoringAccess::denied,
         std::nullopt, false},
    };
    for (const auto& c : cases) {
        SimPlatform local;
        local.workspace().addRunning(
            local.workspace().makeApp(4242, bundleID, "Velto", ActivationPolicy::accessory, launched));
        if (c.tapRefused) {
            local.eventTap().refusal = "refused";
        }
        local.inputMonitoring().accessValue = c.inputMonitoring;
        local.userDefaults().set("activation", std::string(c.activation));
        if (c.regrant) {
            local.userDefaults().set(AppDelegate::regrantKey, *c.regrant);
        }
        int windows = 0;
        Neighbours neighbours;
        neighbours.showSetupWindow = [&](VeltoController&) { ++windows; };
        AppDelegate delegate(neighbours);
        delegate.applicationDidFinishLaunching();
        EXPECT_FALSE(local.userDefaults().storedValue(AppDelegate::regrantKey).has_value()) << c.name;
        local.advance(seconds(0.39));
        EXPECT_EQ(windows, 0) << c.name;
        local.advance(seconds(0.01));
        EXPECT_EQ(windows, c.opens ? 1 : 0) << c.name;
        local.runUntilIdle();
        EXPECT_EQ(windows, c.opens ? 1 : 0) << c.name;
        EXPECT_EQ(local.accessibility().trustRequests(), 0u) << c.name; // trusted throughout: no prompt
    }
}

TEST_F(AppDelegateEdgeTest, WithoutItsOwnLaunchDateTheMomentOfLaunchingCounts) {
    auto now = sim.clock().now();
    auto self = instance(4242, std::nullopt);
    auto before = instance(100, now - 1s);
    auto after = instance(101, now + 1s);
    for (const auto& app : {self, before, after}) {
        ws.addRunning(app);
    }
    auto delegate = make();
    delegate->applicationDidFinishLaunching();
    EXPECT_EQ(ws.terminated, (std::vector<RunningApp>{before}));
}

// The force-quit reaches only the instance that was asked to quit, never a process that took its identifier.
TEST_F(AppDelegateEdgeTest, TheForceQuitSparesAProcessThatReusedTheIdentifier) {
    ws.addRunning(instance(4242, launched));
    auto old = instance(100, launched - 30s);
    ws.addRunning(old);
    auto delegate = make();
    delegate->applicationDidFinishLaunching();
    ws.quitApp(old);
    auto reused =
        ws.makeApp(100, "com.example.unrelated", "Unrelated", ActivationPolicy::regular, launched + 1s);
    ws.launch(reused);
    sim.advance(seconds(0.75));
    EXPECT_TRUE(ws.forceTerminated.empty());
}

TEST_F(AppDelegateEdgeTest, WithoutABundleIdentifierNoOtherInstanceIsSeen) {
    sim.application().bundleIdentifier_ = std::nullopt;
    MappingTool tool;
    tool.install(sim);
    tool.mappings() = {{HyperKey::capsLock, HyperKey::f18}};
    sim.userDefaults().set("capsLockIsHyper", true);
    sim.userDefaults().set("ownsHyperMapping", true);
    ws.addRunning(instance(4242, launched));
    ws.addRunning(instance(100, launched - 30s));
    auto delegate = make();
    EXPECT_TRUE(delegate->otherInstances().empty());
    delegate->applicationDidFinishLaunching();
    sim.advance(seconds(1));
    EXPECT_TRUE(ws.terminated.empty());
    EXPECT_TRUE(ws.forceTerminated.empty());
    delegate->applicationWillTerminate(); // owned, and no other instance seen: removed
    EXPECT_FALSE(tool.remapInstalled());
}
