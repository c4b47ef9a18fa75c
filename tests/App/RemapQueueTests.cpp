#include "App/RemapQueue.hpp"

#include "Hotkey/HyperKey.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include "SimMappingTool.hpp"

#include <gtest/gtest.h>

using namespace velto;

namespace {

class RemapQueueTest : public ::testing::Test {
protected:
    SimPlatform sim;
    MappingTool tool;
    VeltoSettings settings{sim.userDefaults()};
    int jobsEnded = 0;
    RemapQueue queue{settings, [this] { ++jobsEnded; }};

    void SetUp() override { tool.install(sim); }
};

} // namespace

TEST_F(RemapQueueTest, TheFirstApplyAlwaysActsAndAnUnchangedSettingQueuesNothing) {
    queue.apply(); // off, nothing owned: only the closing call
    EXPECT_TRUE(queue.isBusy());
    sim.runUntilIdle();
    EXPECT_FALSE(queue.isBusy());
    EXPECT_EQ(jobsEnded, 1);
    EXPECT_TRUE(tool.writes().empty());
    queue.apply();
    sim.runUntilIdle();
    EXPECT_EQ(jobsEnded, 1);
}

TEST_F(RemapQueueTest, QuickTogglesRunOneJobAtATimeAndSettleOnTheLastWish) {
    settings.capsLockIsHyper.set(true);
    queue.apply();
    settings.capsLockIsHyper.set(false);
    queue.apply();
    settings.capsLockIsHyper.set(true);
    queue.apply();
    sim.runUntilIdle();
    EXPECT_EQ(jobsEnded, 3);
    EXPECT_TRUE(tool.remapInstalled());
    EXPECT_TRUE(settings.ownsHyperMapping());
    EXPECT_EQ(tool.writes().size(), 1u); // each job decided from the setting as it stood at its turn
}

TEST_F(RemapQueueTest, AJobPendingWhenTheQueueGoesDoesNothing) {
    settings.capsLockIsHyper.set(true);
    {
        RemapQueue gone(settings, [this] { ++jobsEnded; });
        gone.apply();
    }
    sim.runUntilIdle();
    EXPECT_EQ(jobsEnded, 0);
    EXPECT_TRUE(tool.writes().empty());
}
