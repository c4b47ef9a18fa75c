#include "Hotkey/HyperKey.hpp"

#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

using namespace velto;

namespace {

using Mappings = std::vector<HyperKey::Mapping>;
const HyperKey::Mapping remap{HyperKey::capsLock, HyperKey::f18};
const HyperKey::Mapping capsToEscape{HyperKey::capsLock, 0x700000029};
const HyperKey::Mapping leftControlToCommand{0x7000000E0, 0x7000000E3};

} // namespace

TEST(HyperKeyTest, ReadModifyWriteKeepsOtherMappingsAndOwnsOnlyWhatItInstalled) {
    struct Case {
        const char* name;
        Mappings before;
        HyperKey::EnableResult enabled;
        Mappings afterEnable; // also what is written, when anything is
        Mappings afterRemove;
    };
    const Case cases[] = {
        {"no mappings", {}, HyperKey::EnableResult::installed, {remap}, {}},
        {"another Caps Lock mapping and an unrelated one",
         {capsToEscape, leftControlToCommand},
         HyperKey::EnableResult::installed,
         {leftControlToCommand, remap},
         {leftControlToCommand}},
        {"the remap installed by someone else", {remap}, HyperKey::EnableResult::alreadyInPlace, {remap}, {}},
        {"two entries for one source: the first wins",
         {leftControlToCommand, {0x7000000E0, 1}},
         HyperKey::EnableResult::installed,
         {leftControlToCommand, remap},
         {leftControlToCommand}},
    };
    for (const auto& c : cases) {
        SimPlatform sim;
        sim.keyRemapping().current = c.before;
        std::optional<HyperKey::EnableResult> enabled;
        HyperKey::enable([&](HyperKey::EnableResult r) { enabled = r; });
        EXPECT_FALSE(enabled) << "answered from the main loop";
        sim.runUntilIdle();
        EXPECT_EQ(enabled, c.enabled) << c.name;
        EXPECT_EQ(sim.keyRemapping().current, c.afterEnable) << c.name;
        EXPECT_EQ(sim.keyRemapping().writes.size(), c.enabled == HyperKey::EnableResult::installed ? 1u : 0u)
            << c.name;

        std::optional<bool> active;
        HyperKey::isActive([&](bool b) { active = b; });
        std::optional<HyperKey::RemoveResult> removed;
        HyperKey::remove([&](HyperKey::RemoveResult r) { removed = r; });
        sim.runUntilIdle();
        EXPECT_EQ(active, std::optional<bool>(true)) << c.name;
        EXPECT_EQ(removed, HyperKey::RemoveResult::removed) << c.name;
        EXPECT_EQ(sim.keyRemapping().current, c.afterRemove) << c.name;
    }
}

TEST(HyperKeyTest, AnUnreadableOrRefusedMappingChangesNothingAndOwnsNothing) {
    SimPlatform sim;
    sim.keyRemapping().current = {capsToEscape};
    sim.keyRemapping().readable = false;
    std::optional<HyperKey::EnableResult> enabled;
    HyperKey::enable([&](HyperKey::EnableResult r) { enabled = r; });
    std::optional<HyperKey::RemoveResult> removed;
    HyperKey::remove([&](HyperKey::RemoveResult r) { removed = r; });
    std::optional<bool> active;
    HyperKey::isActive([&](bool b) { active = b; });
    sim.runUntilIdle();
    HyperKey::removeSynchronously();
    EXPECT_EQ(enabled, HyperKey::EnableResult::unreadable);
    EXPECT_EQ(removed, HyperKey::RemoveResult::unreadable);
    EXPECT_EQ(active, std::optional<bool>(false));
    EXPECT_TRUE(sim.keyRemapping().writes.empty());

    // Readable, but the keyboard system refuses the write: nothing is in place, so nothing is ours.
    sim.keyRemapping().readable = true;
    sim.keyRemapping().refusesWrites = true;
    HyperKey::enable([&](HyperKey::EnableResult r) { enabled = r; });
    sim.runUntilIdle();
    EXPECT_EQ(enabled, HyperKey::EnableResult::unreadable);
    sim.keyRemapping().current = {remap};
    HyperKey::remove([&](HyperKey::RemoveResult r) { removed = r; });
    sim.runUntilIdle();
    EXPECT_EQ(removed, HyperKey::RemoveResult::unreadable); // still in place, still to be removed
    EXPECT_EQ(sim.keyRemapping().current, Mappings{remap});
}

TEST(HyperKeyTest, RemoveSynchronouslyIsDoneWhenItReturns) {
    SimPlatform sim;
    sim.keyRemapping().current = {remap, {1, 2}, {1, 3}};
    HyperKey::removeSynchronously();
    EXPECT_EQ(sim.keyRemapping().current, (Mappings{{1, 2}})); // no main loop involved
}
