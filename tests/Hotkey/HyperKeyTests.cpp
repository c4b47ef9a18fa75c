#include "Hotkey/HyperKey.hpp"

#include "Platform/Sim/SimPlatform.hpp"
#include "Support/Shell.hpp"

#include <gtest/gtest.h>

using namespace velto;

namespace {

constexpr const char* remapPayload =
    "{\"UserKeyMapping\":[{\"HIDKeyboardModifierMappingSrc\":30064771129,\"HIDKeyboardModifierMappingDst\":"
    "30064771181}]}";

// The key-mapping tool, simulated: it lists what was last written and records every write.
struct MappingTool {
    std::string listing = "(null)";
    int readStatus = 0;
    std::vector<std::string> writes;

    void install(SimPlatform& sim) {
        sim.processes().setHandler(HyperKey::tool, [this](const ProcessRequest& request) {
            ProcessResult r;
            r.started = true;
            if (request.arguments.size() == 3 && request.arguments[1] == "--get") {
                r.status = readStatus;
                r.standardOutput = listing;
            } else if (request.arguments.size() == 3 && request.arguments[1] == "--set") {
                r.status = 0;
                writes.push_back(request.arguments[2]);
            }
            return r;
        });
    }
};

std::string listingOf(const std::vector<HyperKey::Mapping>& mappings) {
    std::string text = "(\n";
    for (const auto& m : mappings) {
        text += "        {\n            HIDKeyboardModifierMappingDst = " + std::to_string(m.destination) +
                ";\n            HIDKeyboardModifierMappingSrc = " + std::to_string(m.source) +
                ";\n        },\n";
    }
    return text + ")\n";
}

} // namespace

TEST(HyperKeyTest, NumberReadsHexDecimalAndDecorations) {
    const std::string key = "HIDKeyboardModifierMappingSrc";
    struct Case {
        std::string line;
        std::optional<std::int64_t> expected;
    };
    const Case cases[] = {
        {"HIDKeyboardModifierMappingSrc = 30064771129;", 30064771129},
        {"  HIDKeyboardModifierMappingSrc = 0x700000039;", 0x700000039},
        {"HIDKeyboardModifierMappingSrc = 0X700000039", 0x700000039},
        {"\"HIDKeyboardModifierMappingSrc\" = \"30064771129\";", 30064771129},
        {"HIDKeyboardModifierMappingSrc=\t-5 ;", -5},
        {"HIDKeyboardModifierMappingSrc 30064771129", std::nullopt}, // no "="
        {"HIDKeyboardModifierMappingDst = 1;", std::nullopt},        // another key
        {"HIDKeyboardModifierMappingSrc = ;", std::nullopt},
        {"HIDKeyboardModifierMappingSrc = 12abc;", std::nullopt},
        {"HIDKeyboardModifierMappingSrc = 99999999999999999999;", std::nullopt}, // out of range, no overflow
        {"HIDKeyboardModifierMappingSrc = 0x;", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HyperKey::number(c.line, key), c.expected) << c.line;
    }
}

TEST(HyperKeyTest, ParsePairsEntriesInEitherOrderAndDropsOrphans) {
    std::string output = "(\n {\n HIDKeyboardModifierMappingDst = 0x70000006D;\n"
                         " HIDKeyboardModifierMappingSrc = 30064771129;\n },\n"
                         " {\n HIDKeyboardModifierMappingSrc = 0x700000029;\r\n"
                         " HIDKeyboardModifierMappingDst = 0x700000039;\n }\n"
                         " {\n HIDKeyboardModifierMappingSrc = 7;\n })";
    auto mappings = HyperKey::parse(output);
    ASSERT_EQ(mappings.size(), 2u);
    EXPECT_EQ(mappings[0], (HyperKey::Mapping{HyperKey::capsLock, HyperKey::f18}));
    EXPECT_EQ(mappings[1], (HyperKey::Mapping{0x700000029, HyperKey::capsLock}));
    EXPECT_TRUE(HyperKey::parse("(null)").empty());
}

TEST(HyperKeyTest, DeduplicatedKeepsTheFirstOfEachSource) {
    auto result = HyperKey::deduplicated({{1, 2}, {3, 4}, {1, 5}});
    EXPECT_EQ(result, (std::vector<HyperKey::Mapping>{{1, 2}, {3, 4}}));
}

TEST(HyperKeyTest, PayloadIsCompactJsonInListOrder) {
    EXPECT_EQ(HyperKey::payload({}), "{\"UserKeyMapping\":[]}");
    EXPECT_EQ(HyperKey::payload({{HyperKey::capsLock, HyperKey::f18}}), remapPayload);
    EXPECT_EQ(
        HyperKey::payload({{1, 2}, {3, 4}}),
        "{\"UserKeyMapping\":[{\"HIDKeyboardModifierMappingSrc\":1,\"HIDKeyboardModifierMappingDst\":2},"
        "{\"HIDKeyboardModifierMappingSrc\":3,\"HIDKeyboardModifierMappingDst\":4}]}");
}

TEST(HyperKeyTest, EnableWithoutMappingsWritesTheRemapAloneThenRemoveClears) {
    SimPlatform sim;
    MappingTool tool;
    tool.install(sim);
    std::optional<HyperKey::EnableResult> installed;
    HyperKey::enable([&](HyperKey::EnableResult r) { installed = r; });
    sim.runUntilIdle();
    EXPECT_EQ(installed, HyperKey::EnableResult::installed);
    ASSERT_EQ(tool.writes.size(), 1u);
    EXPECT_EQ(tool.writes[0], remapPayload);

    tool.listing = listingOf({{HyperKey::capsLock, HyperKey::f18}});
    std::optional<bool> active;
    HyperKey::isActive([&](bool b) { active = b; });
    sim.runUntilIdle();
    EXPECT_EQ(active, std::optional<bool>(true));

    std::optional<HyperKey::RemoveResult> removed;
    HyperKey::remove([&](HyperKey::RemoveResult r) { removed = r; });
    sim.runUntilIdle();
    EXPECT_EQ(removed, HyperKey::RemoveResult::removed);
    EXPECT_EQ(tool.writes.back(), "{\"UserKeyMapping\":[]}");
}

TEST(HyperKeyTest, EnableReplacesAnotherCapsLockMappingAndKeepsUnrelatedOnes) {
    SimPlatform sim;
    MappingTool tool;
    tool.listing = listingOf({{HyperKey::capsLock, 0x700000029}, {0x7000000E0, 0x7000000E4}});
    tool.install(sim);
    std::optional<HyperKey::EnableResult> installed;
    HyperKey::enable([&](HyperKey::EnableResult r) { installed = r; });
    sim.runUntilIdle();
    EXPECT_EQ(installed, HyperKey::EnableResult::installed);
    EXPECT_EQ(tool.writes.back(),
              HyperKey::payload({{0x7000000E0, 0x7000000E4}, {HyperKey::capsLock, HyperKey::f18}}));

    tool.listing = listingOf({{0x7000000E0, 0x7000000E4}, {HyperKey::capsLock, HyperKey::f18}});
    HyperKey::remove({});
    sim.runUntilIdle();
    EXPECT_EQ(tool.writes.back(), HyperKey::payload({{0x7000000E0, 0x7000000E4}}));
}

TEST(HyperKeyTest, EnableWhenSomeoneElseInstalledTheRemapWritesNothing) {
    SimPlatform sim;
    MappingTool tool;
    tool.listing = listingOf({{HyperKey::capsLock, HyperKey::f18}});
    tool.install(sim);
    std::optional<HyperKey::EnableResult> installed;
    HyperKey::enable([&](HyperKey::EnableResult r) { installed = r; });
    sim.runUntilIdle();
    EXPECT_EQ(installed, HyperKey::EnableResult::alreadyInPlace);
    EXPECT_TRUE(tool.writes.empty());
}

TEST(HyperKeyTest, AFailedReadNeverReplacesOtherToolsMappings) {
    SimPlatform sim;
    MappingTool tool;
    tool.readStatus = 1;
    tool.install(sim);
    std::optional<HyperKey::EnableResult> installed;
    HyperKey::enable([&](HyperKey::EnableResult r) { installed = r; });
    std::optional<HyperKey::RemoveResult> removed;
    HyperKey::remove([&](HyperKey::RemoveResult r) { removed = r; });
    sim.runUntilIdle();
    HyperKey::removeSynchronously();
    EXPECT_EQ(installed, HyperKey::EnableResult::unreadable);
    EXPECT_EQ(removed, HyperKey::RemoveResult::unreadable);
    EXPECT_TRUE(tool.writes.empty());
}

TEST(HyperKeyTest, MissingToolChangesNothing) {
    SimPlatform sim; // no tool installed: every run fails to start
    std::optional<HyperKey::EnableResult> installed;
    HyperKey::enable([&](HyperKey::EnableResult r) { installed = r; });
    sim.runUntilIdle();
    HyperKey::removeSynchronously();
    EXPECT_EQ(installed, HyperKey::EnableResult::unreadable);
    for (const auto& line : sim.processes().commandLines()) {
        EXPECT_EQ(line, "/usr/bin/hidutil property --get UserKeyMapping");
    }
}

TEST(HyperKeyTest, RemoveSynchronouslyRunsBothToolsOnTheCallingThreadWithTheQuitTimeOut) {
    SimPlatform sim;
    MappingTool tool;
    tool.listing = listingOf({{HyperKey::capsLock, HyperKey::f18}, {1, 2}, {1, 3}});
    tool.install(sim);
    HyperKey::removeSynchronously();
    ASSERT_EQ(tool.writes.size(), 1u); // no runner or executor involved
    EXPECT_EQ(tool.writes[0], HyperKey::payload({{1, 2}}));
    for (const auto& request : sim.processes().requests()) {
        EXPECT_EQ(request.timeout, Shell::quitTimeout);
    }
}
