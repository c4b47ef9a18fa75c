#include "App/VeltoController.hpp"

#include "Base/Json.hpp"
#include "Hotkey/HyperKey.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include "ControllerTestSupport.hpp"
#include "SimMappingTool.hpp"

#include <gtest/gtest.h>

#include <filesystem>

using namespace velto;

namespace {

class RemapTest : public ::testing::Test {
protected:
    SimPlatform sim;
    MappingTool tool;
    std::unique_ptr<VeltoController> controller;

    void SetUp() override { tool.install(sim); }
    void make() { controller = std::make_unique<VeltoController>(); }
};

} // namespace

TEST_F(RemapTest, StateTable) {
    struct Case {
        const char* name;
        bool wanted;
        bool ownedBefore;
        bool installedBefore;
        bool ownedAfter;
        bool installedAfter;
    };
    const Case cases[] = {
        {"on, nothing installed: installs and owns", true, false, false, true, true},
        {"on, someone else's remap: not owned, left", true, false, true, false, true},
        {"on, our own remap found after a relaunch: still owned", true, true, true, true, true},
        {"off, owned: removed", false, true, true, false, false},
        {"off, not owned: someone else's stays", false, false, true, false, true},
    };
    for (const auto& c : cases) {
        SimPlatform local;
        MappingTool localTool;
        localTool.install(local);
        if (c.installedBefore) {
            localTool.mappings() = {{HyperKey::capsLock, HyperKey::f18}};
        }
        local.userDefaults().set("capsLockIsHyper", c.wanted);
        local.userDefaults().set("ownsHyperMapping", c.ownedBefore);
        VeltoController local_controller;
        local_controller.applyHyperKeyMapping();
        local.runUntilIdle();
        EXPECT_EQ(local_controller.settings().ownsHyperMapping(), c.ownedAfter) << c.name;
        EXPECT_EQ(localTool.remapInstalled(), c.installedAfter) << c.name;
        EXPECT_FALSE(local_controller.isApplyingHyperKeyMapping()) << c.name;
    }
}

TEST(RemapUnreadableTest, AnUnreadableMappingListLeavesOwnershipAsItWas) {
    // Turning the remap on or off: either way nothing was written, so whatever was owned stays owned (and
    // is removed at quit or by a later change).
    for (bool wanted : {true, false}) {
        for (bool owned : {false, true}) {
            SimPlatform sim;
            sim.keyRemapping().readable = false;
            sim.userDefaults().set("capsLockIsHyper", wanted);
            sim.userDefaults().set("ownsHyperMapping", owned);
            VeltoController controller;
            controller.applyHyperKeyMapping();
            sim.runUntilIdle();
            EXPECT_EQ(controller.settings().ownsHyperMapping(), owned) << wanted;
            EXPECT_TRUE(sim.keyRemapping().writes.empty()); // nothing written on a guess
        }
    }
}

TEST_F(RemapTest, UnchangedSettingRunsTheWorkOnce) {
    sim.userDefaults().set("capsLockIsHyper", true);
    make();
    controller->applyHyperKeyMapping();
    controller->applyHyperKeyMapping();
    sim.runUntilIdle();
    EXPECT_EQ(tool.writes().size(), 1u);
}

TEST_F(RemapTest, OnThenOffBeforeTheFirstJobRunsSettlesOff) {
    make();
    controller->settings().capsLockIsHyper.set(true);
    controller->applyHyperKeyMapping();
    controller->settings().capsLockIsHyper.set(false);
    controller->applyHyperKeyMapping();
    sim.runUntilIdle();
    EXPECT_FALSE(tool.remapInstalled());
    EXPECT_FALSE(controller->settings().ownsHyperMapping());
}

TEST_F(RemapTest, OffAfterTheOnJobRanRemovesWhatItInstalled) {
    make();
    controller->settings().capsLockIsHyper.set(true);
    controller->applyHyperKeyMapping();
    sim.executor().runUntilIdle(); // the on job runs
    ASSERT_TRUE(tool.remapInstalled());
    controller->settings().capsLockIsHyper.set(false);
    controller->applyHyperKeyMapping();
    EXPECT_TRUE(controller->isApplyingHyperKeyMapping());
    sim.runUntilIdle();
    EXPECT_EQ(tool.writes().size(), 2u); // installed, then removed
    EXPECT_FALSE(tool.remapInstalled());
    EXPECT_FALSE(controller->settings().ownsHyperMapping());
}

TEST_F(RemapTest, EachJobReconfiguresTheKeyListener) {
    make();
    controller->settings().capsLockIsHyper.set(true);
    controller->applyHyperKeyMapping();
    sim.runUntilIdle();
    EXPECT_EQ(controller->hotkey().startCount(), 1);
    controller->settings().capsLockIsHyper.set(false);
    controller->applySettings(); // at once, and again when the remap job ends
    sim.runUntilIdle();
    EXPECT_EQ(controller->hotkey().startCount(), 2); // the second call found nothing changed
}

namespace {

class ReindexTest : public ::testing::Test {
protected:
    SimPlatform sim;
    std::unique_ptr<VeltoController> controller;
    std::string home = sim.fileSystem().homeDirectory();

    void SetUp() override {
        sim.userDefaults().set("includesMenuItems", false);
        sim.processes().setResult("/usr/bin/shortcuts", 0, "Morning\tID-1\n");
    }

    void addApplication(const std::string& name) { addApplicationBundle(sim, home + "/Applications", name); }

    void seedUsage() {
        UsageStore seed(sim.userDefaults());
        seed.record("app:" + home + "/Applications/Keep.app", "keep");
        seed.record("app:" + home + "/Applications/Gone.app", "gone");
        seed.record("menu:com.example.editor:File\xE2\x96\xB8Save", "save");
        seed.record("glyph:\xF0\x9F\x98\x80", "smile");
        seed.record("shortcut:ID-9", "old shortcut");
        seed.record("script:old.sh", "old script");
    }

    bool learned(const std::string& id) { return controller->usage().records().count(id) > 0; }
};

} // namespace

TEST_F(ReindexTest, StartUpPruneKeepsWhatExistsAndSparesMenuItems) {
    addApplication("Keep");
    seedUsage();
    controller = std::make_unique<VeltoController>();
    bool done = false;
    controller->reindex(true, [&] { done = true; });
    sim.runUntilIdle();
    ASSERT_TRUE(done);
    ASSERT_FALSE(controller->indexer().items().empty());
    EXPECT_TRUE(learned("app:" + home + "/Applications/Keep.app"));
    EXPECT_TRUE(learned("menu:com.example.editor:File\xE2\x96\xB8Save"));
    EXPECT_FALSE(learned("app:" + home + "/Applications/Gone.app"));
    EXPECT_FALSE(learned("glyph:\xF0\x9F\x98\x80"));
    EXPECT_FALSE(learned("shortcut:ID-9")); // the listing succeeded without it
}

TEST_F(ReindexTest, ASourceThatFailedKeepsItsLearnedPicks) {
    addApplication("Keep");
    seedUsage();
    sim.processes().setResult("/usr/bin/shortcuts", 1, ""); // the listing fails
    std::filesystem::create_directories(sim.fileSystem().applicationSupportDirectory() + "/Velto/Scripts");
    sim.fileSystem().setUnreadable(sim.fileSystem().applicationSupportDirectory() + "/Velto/Scripts", true);
    controller = std::make_unique<VeltoController>();
    controller->reindex(true);
    sim.runUntilIdle();
    EXPECT_TRUE(learned("shortcut:ID-9"));
    EXPECT_TRUE(learned("script:old.sh"));
    EXPECT_FALSE(learned("glyph:\xF0\x9F\x98\x80"));
}

TEST_F(ReindexTest, NoApplicationFoundPrunesNothing) {
    seedUsage();
    controller = std::make_unique<VeltoController>();
    auto before = controller->usage().records();
    controller->reindex(true);
    sim.runUntilIdle();
    EXPECT_EQ(controller->usage().records(), before);
}

TEST_F(ReindexTest, WithoutPruningTheStoreNeverChanges) {
    addApplication("Keep");
    seedUsage();
    controller = std::make_unique<VeltoController>();
    auto before = controller->usage().records();
    controller->reindex(false);
    sim.runUntilIdle();
    EXPECT_EQ(controller->usage().records(), before);
}

TEST_F(ReindexTest, ApplySettingsRefreshesAgainWhenTheScansAreDone) {
    addApplication("Keep");
    controller = std::make_unique<VeltoController>();
    controller->setQuery("keep");
    ASSERT_EQ(controller->results().get().size(), 1u); // only the web search: nothing scanned yet
    controller->applySettings();
    EXPECT_EQ(controller->results().get().size(), 1u); // the scans run in the background
    sim.runUntilIdle();
    ASSERT_EQ(controller->results().get().size(), 2u);
    EXPECT_EQ(controller->results().get().front().item.title, "Keep");
}
