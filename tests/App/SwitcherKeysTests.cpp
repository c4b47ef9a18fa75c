#include "App/SwitcherKeys.hpp"

#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

using namespace velto;

namespace {

class SwitcherKeysTest : public ::testing::Test {
protected:
    SimPlatform sim;
    VeltoSettings settings{sim.userDefaults()};
    Observable<std::vector<RunningApp>> apps;
    Observable<RunningApp> current;
    int hides = 0;
    SwitcherKeys keys{settings, apps, current, [this] {
                          ++hides;
                          apps.set({}); // hiding empties the strip
                      }};
    RunningApp a = sim.workspace().makeApp(1, "com.example.a", "A");
    RunningApp b = sim.workspace().makeApp(2, "com.example.b", "B", ActivationPolicy::regular, std::nullopt,
                                           "/Applications/B.app");

    void SetUp() override {
        settings.showsAppSwitcher.set(true);
        sim.workspace().addRunning(a);
        sim.workspace().addRunning(b);
        apps.set({a, b});
        current.set(b);
    }
};

} // namespace

TEST_F(SwitcherKeysTest, InstallsOneMonitorAndRemovesIt) {
    keys.install();
    keys.install();
    EXPECT_TRUE(keys.isInstalled());
    EXPECT_EQ(sim.localEventMonitors().monitorCount(), 1u);
    keys.remove();
    EXPECT_FALSE(keys.isInstalled());
    EXPECT_EQ(sim.localEventMonitors().monitorCount(), 0u);
}

TEST_F(SwitcherKeysTest, OptionDigitHidesThenSwitchesTakingTheTargetBeforeHiding) {
    keys.install();
    EXPECT_TRUE(sim.localEventMonitors().dispatch({18, ModifierFlag::option, true})); // Option-1: A
    EXPECT_EQ(hides, 1);
    ASSERT_EQ(sim.workspace().activated.size(), 1u);
    EXPECT_EQ(sim.workspace().activated[0], a);

    apps.set({a, b});
    EXPECT_FALSE(keys.handle({19, ModifierFlag::option, true})); // Option-2: B is current
    settings.showsAppSwitcher.set(false);
    EXPECT_FALSE(keys.handle({18, ModifierFlag::option, true})); // the setting is read at each press
    EXPECT_EQ(hides, 1);
}

TEST_F(SwitcherKeysTest, AMonitorOutlivingItsOwnerPassesKeysOn) {
    auto owner = std::make_unique<SwitcherKeys>(settings, apps, current, [] {});
    owner->install();
    // The handle is dropped with its owner, so nothing is left to call.
    owner.reset();
    EXPECT_EQ(sim.localEventMonitors().monitorCount(), 0u);
    EXPECT_FALSE(sim.localEventMonitors().dispatch({18, ModifierFlag::option, true}));
}
