#include "Hotkey/KeyCombo.hpp"

#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velto {
namespace {

using std::nullopt;
using std::optional;
using std::string;

constexpr std::uint64_t shift = ModifierFlag::shift;
constexpr std::uint64_t control = ModifierFlag::control;
constexpr std::uint64_t option = ModifierFlag::option;
constexpr std::uint64_t command = ModifierFlag::command;

TEST(KeyComboStorage, ParsesTheStoredText) {
    struct Case {
        string text;
        optional<KeyCombo> expected;
    };
    const std::vector<Case> cases = {
        {"49:524288", KeyCombo(49, option)},
        // The four modifiers and Caps Lock: the Caps Lock bit is dropped.
        {"49:2031616", KeyCombo(49, 0x1E0000)},
        {"49::524288", KeyCombo(49, option)},
        {":49:524288:", KeyCombo(49, option)},
        {"0:0", KeyCombo(0, 0)},
        {"65535:18446744073709551615", KeyCombo(65535, 0x1E0000)},
        {"x:1", nullopt},
        {"65536:0", nullopt},
        {"1:18446744073709551616", nullopt},
        {"49", nullopt},
        {"49:", nullopt},
        {"a:1", nullopt},
        {"1:2:3", nullopt},
        {"", nullopt},
        {"-1:0", nullopt},
        {" 49:524288", nullopt},
        {"49:0x80000", nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyCombo::fromStorageValue(c.text), c.expected) << c.text;
    }
}

TEST(KeyComboStorage, WritesTheTextItReads) {
    EXPECT_EQ(KeyCombo(49, option).storageValue(), "49:524288");
    EXPECT_EQ(KeyCombo(40, command | shift).storageValue(), "40:1179648");
    const KeyCombo combo(122, control | option | shift | command);
    EXPECT_EQ(KeyCombo::fromStorageValue(combo.storageValue()), combo);
}

TEST(KeyComboStorage, EveryWayOfBuildingMasksTheModifiers) {
    // Caps Lock (0x10000) and the function-key flag (0x800000) are not part of a combination.
    EXPECT_EQ(KeyCombo(0, command | 0x10000 | 0x800000).modifiers, command);
    EXPECT_EQ(KeyCombo(0, command | 0x10000), KeyCombo(0, command));
}

class KeyComboNames : public ::testing::Test {
protected:
    SimPlatform sim;
};

TEST_F(KeyComboNames, DisplayStringPutsModifiersInFixedOrder) {
    struct Case {
        KeyCombo combo;
        string expected;
    };
    const std::vector<Case> cases = {
        {KeyCombo(49, option), "⌥Space"},
        {KeyCombo(49, command | shift), "⇧⌘Space"},
        {KeyCombo(96, control | option), "⌃⌥F5"},
        {KeyCombo(0, option), "⌥A"},
        {KeyCombo(40, command | shift | option | control), "⌃⌥⇧⌘K"},
        {KeyCombo(105, 0), "F13"},
        {KeyCombo(36, command), "⌘↩"},
        {KeyCombo(200, command), "⌘Key 200"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.combo.displayString(), c.expected);
    }
}

TEST_F(KeyComboNames, KeyNamesComeFromTheTablesThenTheLayout) {
    struct Case {
        std::uint16_t keyCode;
        string expected;
    };
    const std::vector<Case> cases = {
        {49, "Space"},
        {36, "↩"},
        {76, "⌤"},
        {48, "⇥"},
        {51, "⌫"},
        {117, "⌦"},
        {53, "⎋"},
        {123, "←"},
        {124, "→"},
        {125, "↓"},
        {126, "↑"},
        {115, "↖"},
        {119, "↘"},
        {116, "⇞"},
        {121, "⇟"},
        {122, "F1"},
        {120, "F2"},
        {99, "F3"},
        {118, "F4"},
        {96, "F5"},
        {97, "F6"},
        {98, "F7"},
        {100, "F8"},
        {101, "F9"},
        {109, "F10"},
        {103, "F11"},
        {111, "F12"},
        {105, "F13"},
        {107, "F14"},
        {113, "F15"},
        {106, "F16"},
        {64, "F17"},
        {79, "F18"},
        {80, "F19"},
        {90, "F20"},
        // The simulated layout is a US one: letters come back upper-cased, other characters as typed.
        {0, "A"},
        {40, "K"},
        {18, "1"},
        {41, ";"},
        {200, "Key 200"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyCombo::keyName(c.keyCode), c.expected) << c.keyCode;
    }
}

TEST_F(KeyComboNames, FollowsTheCurrentLayout) {
    sim.keyboardLayout().keys = {{0, "q"}, {1, "ß"}, {2, ""}};
    EXPECT_EQ(KeyCombo::keyName(0), "Q");
    EXPECT_EQ(KeyCombo::keyName(1), "SS");
    // A key that types nothing in this layout is named by its code.
    EXPECT_EQ(KeyCombo::keyName(2), "Key 2");
    EXPECT_EQ(KeyCombo::keyName(3), "Key 3");
    // A key the layout names though it types nothing goes by that name; the tables and characters win.
    sim.keyboardLayout().capNames = {{2, "Insert"}, {0, "never"}, {36, "Return"}};
    EXPECT_EQ(KeyCombo::keyName(2), "Insert");
    EXPECT_EQ(KeyCombo::keyName(0), "Q");
    EXPECT_EQ(KeyCombo::keyName(36), "↩");
    // The tables win over the layout.
    sim.keyboardLayout().keys = {{49, "x"}};
    EXPECT_EQ(KeyCombo::keyName(49), "Space");
}

TEST(KeyComboRecorder, AcceptsChordsAndBareFunctionKeys) {
    struct Case {
        std::uint16_t keyCode;
        std::uint64_t flags;
        optional<KeyCombo> expected;
    };
    const std::vector<Case> cases = {
        {40, command, KeyCombo(40, command)},                   // Command-K
        {18, control | option, KeyCombo(18, control | option)}, // Control-Option-1
        {96, shift, KeyCombo(96, shift)},                       // Shift-F5
        {105, 0, KeyCombo(105, 0)},                             // F13 alone
        {90, 0, KeyCombo(90, 0)},                               // F20 alone
        {40, 0, nullopt},                                       // K
        {40, shift, nullopt},                                   // Shift-K
        {0, shift, nullopt},                                    // Shift-A
        {49, 0, nullopt},                                       // Space alone
        {49, 0x10000 | 0x800000, nullopt},                      // Caps Lock and fn count for nothing
        // Command-A with Caps Lock on: only Command is kept.
        {0, command | 0x10000, KeyCombo(0, command)},
        {0, option | shift | 0x200000, KeyCombo(0, option | shift)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyCombo::fromEvent(c.keyCode, c.flags), c.expected) << c.keyCode << " " << c.flags;
    }
    EXPECT_EQ(KeyCombo::fromEvent(LocalKeyEvent{40, command | 0x10000, false}), KeyCombo(40, command));
}

class KeyComboSystemShortcut : public ::testing::Test {
protected:
    SimPlatform sim;

    static PropertyValue entry(std::optional<PropertyValue> enabled,
                               std::optional<PropertyValue> parameters) {
        PropertyDictionary e;
        if (enabled) {
            e["enabled"] = *enabled;
        }
        if (parameters) {
            e["value"] = PropertyDictionary{{"parameters", *parameters}, {"type", "standard"}};
        }
        return e;
    }
    static PropertyValue parameters(std::vector<std::int64_t> numbers) {
        PropertyArray list;
        for (auto n : numbers) {
            list.emplace_back(n);
        }
        return list;
    }
    void setHotKeys(PropertyValue value) {
        sim.userDefaults().setDomainValue("com.apple.symbolichotkeys", "AppleSymbolicHotKeys",
                                          std::move(value));
    }
};

const KeyCombo commandSpace(49, command);
const KeyCombo commandOptionSpace(49, command | option);
const KeyCombo controlSpace(49, control);

TEST_F(KeyComboSystemShortcut, WithoutPreferencesTheSystemDefaultsCount) {
    EXPECT_EQ(commandSpace.systemShortcutOwner(), "Spotlight");
    EXPECT_EQ(commandOptionSpace.systemShortcutOwner(), "Finder search");
    EXPECT_EQ(controlSpace.systemShortcutOwner(), nullopt);
    EXPECT_EQ(KeyCombo(49, option).systemShortcutOwner(), nullopt);
}

TEST_F(KeyComboSystemShortcut, ReadsEachEntryOfTheSymbolicHotKeys) {
    struct Case {
        string name;
        PropertyValue entry64;
        optional<string> commandSpaceOwner;
        optional<string> controlSpaceOwner;
    };
    const PropertyValue on = true;
    const PropertyValue off = false;
    const std::vector<Case> cases = {
        {"remapped to Control-Space", entry(on, parameters({32, 49, 262144})), nullopt, "Spotlight"},
        {"as the system ships it", entry(on, parameters({32, 49, 1048576})), "Spotlight", nullopt},
        {"switched off", entry(off, parameters({32, 49, 1048576})), nullopt, nullopt},
        {"no enabled flag", entry(nullopt, parameters({32, 49, 1048576})), nullopt, nullopt},
        {"enabled not a Boolean", entry(PropertyValue(1), parameters({32, 49, 1048576})), nullopt, nullopt},
        // Unreadable parts of an enabled entry fall back to the system's default, Command-Space.
        {"no value", entry(on, nullopt), "Spotlight", nullopt},
        {"parameters not a list", entry(on, PropertyValue("32,49,262144")), "Spotlight", nullopt},
        {"parameters not integers", entry(on, PropertyArray{32, "49", 262144}), "Spotlight", nullopt},
        {"too few parameters", entry(on, parameters({32, 49})), "Spotlight", nullopt},
        {"no key (65535)", entry(on, parameters({65535, 65535, 262144})), "Spotlight", nullopt},
        {"key code below zero", entry(on, parameters({32, -1, 262144})), "Spotlight", nullopt},
        {"negative modifiers", entry(on, parameters({32, 49, -262144})), "Spotlight", nullopt},
        // Extra bits in the flags are masked away: Control with the function-key flag is Control.
        {"extra flag bits", entry(on, parameters({32, 49, 262144 | 0x800000})), nullopt, "Spotlight"},
        {"entry not a dictionary", PropertyValue("64"), "Spotlight", nullopt},
    };
    for (const auto& c : cases) {
        setHotKeys(PropertyDictionary{{"64", c.entry64}});
        EXPECT_EQ(commandSpace.systemShortcutOwner(), c.commandSpaceOwner) << c.name;
        EXPECT_EQ(controlSpace.systemShortcutOwner(), c.controlSpaceOwner) << c.name;
        // Entry 65 is absent in each case: its default stays in force.
        EXPECT_EQ(commandOptionSpace.systemShortcutOwner(), "Finder search") << c.name;
    }
}

TEST_F(KeyComboSystemShortcut, EntrySixtyFiveIsFinderSearchAndSpotlightWinsATie) {
    setHotKeys(PropertyDictionary{{"65", entry(true, parameters({32, 49, 262144}))}});
    EXPECT_EQ(controlSpace.systemShortcutOwner(), "Finder search");
    EXPECT_EQ(commandOptionSpace.systemShortcutOwner(), nullopt);

    // Both on the same combination: the first shortcut checked names it.
    setHotKeys(PropertyDictionary{{"64", entry(true, parameters({32, 49, 262144}))},
                                  {"65", entry(true, parameters({32, 49, 262144}))}});
    EXPECT_EQ(controlSpace.systemShortcutOwner(), "Spotlight");

    setHotKeys(PropertyDictionary{{"65", entry(false, parameters({32, 49, 1572864}))}});
    EXPECT_EQ(commandOptionSpace.systemShortcutOwner(), nullopt);
    EXPECT_EQ(commandSpace.systemShortcutOwner(), "Spotlight");
}

TEST_F(KeyComboSystemShortcut, ADesktopWithoutSymbolicHotKeysNamesTheHolderOrNoOne) {
    sim.eventTap().symbolicHotKeys = false;
    // Stored symbolic hot keys and their defaults mean nothing here.
    setHotKeys(PropertyDictionary{{"64", entry(true, parameters({32, 49, 262144}))}});
    EXPECT_EQ(commandSpace.systemShortcutOwner(), nullopt);
    EXPECT_EQ(commandOptionSpace.systemShortcutOwner(), nullopt);
    EXPECT_EQ(controlSpace.systemShortcutOwner(), nullopt);

    std::vector<KeyCombo> asked;
    sim.eventTap().shortcutOwners = [&](std::uint16_t keyCode, std::uint64_t modifiers) -> optional<string> {
        asked.emplace_back(keyCode, modifiers);
        if (KeyCombo(keyCode, modifiers) == commandSpace) {
            return "another application";
        }
        return nullopt;
    };
    EXPECT_EQ(commandSpace.systemShortcutOwner(), "another application");
    EXPECT_EQ(controlSpace.systemShortcutOwner(), nullopt);
    EXPECT_EQ(asked, (std::vector<KeyCombo>{commandSpace, controlSpace}));
}

TEST_F(KeyComboSystemShortcut, UnreadableHotKeysGiveTheDefaults) {
    setHotKeys(PropertyValue("not a dictionary"));
    EXPECT_EQ(commandSpace.systemShortcutOwner(), "Spotlight");
    EXPECT_EQ(commandOptionSpace.systemShortcutOwner(), "Finder search");
}

} // namespace
} // namespace velto
