#include "Hotkey/HotkeyManager.hpp"

#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace velto;

namespace {

using Type = HotkeyManager::CommandTabEvent::Type;
using CommandTabEvent = HotkeyManager::CommandTabEvent;

constexpr std::uint16_t rightCommandKey = 54;
constexpr std::uint16_t rightOptionKey = 61;
constexpr std::uint16_t capsLockKey = 57;
constexpr std::uint16_t f18 = 79;
constexpr std::uint16_t tab = 48;
constexpr std::uint16_t keyA = 0;
constexpr std::uint16_t space = 49;
constexpr std::uint64_t rightCommandDown = ModifierFlag::command | DeviceModifier::rightCommand;

struct HotkeyListener : ::testing::Test {
    SimPlatform sim;
    HotkeyManager manager;
    int activations = 0;
    int glyphPicks = 0;
    std::vector<CommandTabEvent> commandTab;

    void SetUp() override {
        manager.onActivate = [this] { ++activations; };
        manager.onActivateGlyphPicker = [this] { ++glyphPicks; };
        manager.onCommandTab = [this](CommandTabEvent event) { commandTab.push_back(event); };
    }
    void configure(Activation activation, std::optional<KeyCombo> glyph = std::nullopt, bool hyper = false,
                   bool commandTabOn = false) {
        manager.configure(activation, KeyCombo(space, ModifierFlag::option), glyph, hyper, commandTabOn);
    }
    TapDecision send(TapEventType type, std::uint16_t code, std::uint64_t flags, bool repeat = false,
                     std::optional<std::string> characters = std::nullopt) {
        TapEvent event;
        event.type = type;
        event.keyCode = code;
        event.flags = flags;
        event.isAutorepeat = repeat;
        event.charactersIgnoringModifiers = characters;
        event.timestamp = sim.executor().now();
        auto decision = sim.eventTap().send(event);
        EXPECT_TRUE(decision.has_value());
        sim.executor().runUntilIdle();
        return decision.value_or(TapDecision{});
    }
    TapDecision down(std::uint16_t code, std::uint64_t flags, bool repeat = false,
                     std::optional<std::string> characters = std::nullopt) {
        return send(TapEventType::keyDown, code, flags, repeat, characters);
    }
    TapDecision up(std::uint16_t code, std::uint64_t flags) { return send(TapEventType::keyUp, code, flags); }
    TapDecision flags(std::uint16_t code, std::uint64_t value) {
        return send(TapEventType::flagsChanged, code, value);
    }
    void wait(double s) { sim.executor().advance(seconds(s)); }
};

} // namespace

TEST_F(HotkeyListener, ModifierTapWindowAndSpoilers) {
    struct Case {
        const char* name;
        Activation activation;
        std::uint16_t key;
        std::uint64_t downFlags;
        double hold;
        std::uint64_t heldBefore; // flags of another key held all along
        int expected;
    };
    const Case cases[] = {
        {"right Command tapped", Activation::rightCommand, rightCommandKey, rightCommandDown, 0.1, 0, 1},
        {"just under the window", Activation::rightCommand, rightCommandKey, rightCommandDown, 0.349, 0, 1},
        {"at the window", Activation::rightCommand, rightCommandKey, rightCommandDown, 0.35, 0, 0},
        {"Shift held before", Activation::rightCommand, rightCommandKey, rightCommandDown, 0.1,
         ModifierFlag::shift, 0},
        {"left Command held: same family", Activation::rightCommand, rightCommandKey, rightCommandDown, 0.1,
         ModifierFlag::command, 1},
        {"right Option tapped", Activation::rightOption, rightOptionKey,
         ModifierFlag::option | DeviceModifier::rightOption, 0.2, 0, 1},
        {"right Option with Command", Activation::rightOption, rightOptionKey,
         ModifierFlag::option | DeviceModifier::rightOption, 0.2, ModifierFlag::command, 0},
        {"right Control tapped", Activation::rightControl, 62,
         ModifierFlag::control | DeviceModifier::rightControl, 0.2, 0, 1},
        {"the wrong key", Activation::rightOption, rightCommandKey, rightCommandDown, 0.1, 0, 0},
    };
    for (const auto& c : cases) {
        activations = 0;
        configure(c.activation);
        auto pressed = flags(c.key, c.downFlags | c.heldBefore);
        wait(c.hold);
        auto released = flags(c.key, c.heldBefore);
        EXPECT_EQ(activations, c.expected) << c.name;
        EXPECT_FALSE(pressed.swallow) << c.name;
        EXPECT_FALSE(released.swallow) << c.name;
    }
}

TEST_F(HotkeyListener, AnythingBetweenPressAndReleaseSpoilsTheTap) {
    configure(Activation::rightCommand);
    flags(rightCommandKey, rightCommandDown);
    EXPECT_FALSE(down(keyA, rightCommandDown).swallow);
    flags(rightCommandKey, 0);
    flags(rightCommandKey, rightCommandDown);
    send(TapEventType::leftMouseDown, 0, rightCommandDown);
    flags(rightCommandKey, 0);
    flags(rightCommandKey, rightCommandDown);
    flags(56, rightCommandDown | ModifierFlag::shift); // left Shift
    flags(rightCommandKey, ModifierFlag::shift);
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(manager.activationCount.get(), 0);
}

TEST_F(HotkeyListener, ComboFiresOnceAndSwallowsRepeatsAndKeyUp) {
    configure(Activation::keyCombo);
    EXPECT_TRUE(down(space, ModifierFlag::option).swallow);
    EXPECT_TRUE(down(space, ModifierFlag::option, true).swallow);
    EXPECT_TRUE(up(space, ModifierFlag::option).swallow);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(manager.activationCount.get(), 1);
    // Caps Lock and device bits play no part; other modifiers do.
    EXPECT_TRUE(down(space, ModifierFlag::option | ModifierFlag::capsLock | 0x20).swallow);
    up(space, ModifierFlag::option);
    EXPECT_FALSE(down(space, ModifierFlag::option | ModifierFlag::shift).swallow);
    EXPECT_FALSE(up(space, ModifierFlag::option | ModifierFlag::shift).swallow);
    EXPECT_EQ(activations, 2);
}

TEST_F(HotkeyListener, KeyUpFollowsItsKeyDownNotTheFlagsAtRelease) {
    configure(Activation::keyCombo);
    // Option released before Space: the key-up no longer matches, yet its down was swallowed.
    EXPECT_TRUE(down(space, ModifierFlag::option).swallow);
    EXPECT_TRUE(up(space, 0).swallow);
    // Option pressed while Space is held: the down reached the application, so must the up.
    EXPECT_FALSE(down(space, 0).swallow);
    EXPECT_FALSE(up(space, ModifierFlag::option).swallow);
}

TEST_F(HotkeyListener, GlyphComboWinsOverTheLaunchComboAndClearsAPendingTap) {
    configure(Activation::keyCombo, KeyCombo(space, ModifierFlag::option));
    EXPECT_TRUE(down(space, ModifierFlag::option).swallow);
    EXPECT_TRUE(down(space, ModifierFlag::option, true).swallow);
    EXPECT_TRUE(up(space, ModifierFlag::option).swallow);
    EXPECT_EQ(glyphPicks, 1);
    EXPECT_EQ(activations, 0);

    // Right Command held, the glyph key pressed and released, Command up: only the glyph picker.
    glyphPicks = 0;
    configure(Activation::rightCommand, KeyCombo(keyA, ModifierFlag::command));
    flags(rightCommandKey, rightCommandDown);
    EXPECT_TRUE(down(keyA, rightCommandDown).swallow);
    EXPECT_TRUE(up(keyA, rightCommandDown).swallow);
    flags(rightCommandKey, 0);
    EXPECT_EQ(glyphPicks, 1);
    EXPECT_EQ(activations, 0);
}

TEST_F(HotkeyListener, CapsLockWithoutTheRemap) {
    configure(Activation::capsLock);
    EXPECT_TRUE(flags(capsLockKey, ModifierFlag::capsLock).swallow);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(sim.eventTap().capsLockUnlockCount, 1);
    EXPECT_TRUE(flags(capsLockKey, 0).swallow);
    EXPECT_EQ(activations, 1);
    EXPECT_FALSE(flags(rightCommandKey, rightCommandDown).swallow);
}

TEST_F(HotkeyListener, HyperRewritesKeysAndClicksAndTapsOnlyWithCapsLock) {
    configure(Activation::rightCommand, std::nullopt, true);
    EXPECT_TRUE(down(f18, 0).swallow);
    auto letter = down(keyA, ModifierFlag::capsLock);
    EXPECT_FALSE(letter.swallow);
    EXPECT_EQ(letter.rewrittenFlags, std::optional<std::uint64_t>(0x1e0000));
    EXPECT_EQ(up(keyA, 0).rewrittenFlags, std::optional<std::uint64_t>(0x1e0000));
    EXPECT_EQ(send(TapEventType::leftMouseDown, 0, 0x100).rewrittenFlags,
              std::optional<std::uint64_t>(0x1e0100));
    EXPECT_TRUE(up(f18, 0).swallow);
    EXPECT_FALSE(down(keyA, 0).rewrittenFlags.has_value());
    // A lone Hyper tap fires nothing with another activation...
    down(f18, 0);
    up(f18, 0);
    EXPECT_EQ(activations, 0);
    // ...and fires with capsLock, unless used or held too long.
    configure(Activation::capsLock, std::nullopt, true);
    down(f18, 0);
    wait(0.349);
    up(f18, 0);
    EXPECT_EQ(activations, 1);
    down(f18, 0);
    wait(0.35);
    up(f18, 0);
    down(f18, 0);
    down(keyA, 0);
    up(f18, 0);
    EXPECT_EQ(activations, 1);
}

TEST_F(HotkeyListener, HyperDownClearsAPendingModifierTap) {
    configure(Activation::rightCommand, std::nullopt, true);
    flags(rightCommandKey, rightCommandDown);
    down(f18, rightCommandDown);
    up(f18, rightCommandDown);
    flags(rightCommandKey, 0);
    EXPECT_EQ(activations, 0);
}

TEST_F(HotkeyListener, RearmingResetsAStuckHyperKey) {
    configure(Activation::rightCommand, std::nullopt, true);
    down(f18, 0);
    sim.eventTap().disableByUserInput(); // the F18 release is lost while off
    EXPECT_TRUE(sim.eventTap().isEnabled());
    EXPECT_FALSE(down(keyA, 0).rewrittenFlags.has_value());
}

TEST_F(HotkeyListener, CommandTabSessionCommitsOnceByFlagsOrByPoll) {
    configure(Activation::rightCommand, std::nullopt, false, true);
    sim.eventTap().modifierFlags = rightCommandDown;
    flags(rightCommandKey, rightCommandDown);
    EXPECT_TRUE(down(tab, rightCommandDown).swallow);
    EXPECT_TRUE(manager.isCommandTabbing());
    EXPECT_TRUE(down(tab, rightCommandDown, true).swallow);
    EXPECT_TRUE(down(tab, rightCommandDown | ModifierFlag::shift).swallow);
    EXPECT_TRUE(down(124, rightCommandDown).swallow);
    EXPECT_TRUE(down(12, rightCommandDown, false, "q").swallow);
    EXPECT_TRUE(down(12, rightCommandDown, true, "q").swallow);
    EXPECT_TRUE(down(12, rightCommandDown, false, "q").swallow);
    EXPECT_TRUE(down(20, rightCommandDown).swallow); // 3
    EXPECT_TRUE(up(tab, rightCommandDown).swallow);
    flags(rightCommandKey, 0);
    sim.eventTap().modifierFlags = 0;
    wait(0.2);
    EXPECT_EQ(activations, 0); // the session's Command release is no tap
    const std::vector<CommandTabEvent> expected = {
        {Type::advance, 1}, {Type::advance, 1}, {Type::advance, -1},  {Type::advance, 1},
        {Type::quit},       {Type::quit},       {Type::choose, 0, 3}, {Type::commit}};
    EXPECT_EQ(commandTab, expected);

    // The poll sees the release first; the later flags change sends nothing more.
    commandTab.clear();
    sim.eventTap().modifierFlags = ModifierFlag::command;
    down(tab, ModifierFlag::command | ModifierFlag::shift);
    sim.eventTap().modifierFlags = 0;
    wait(0.05);
    flags(55, 0);
    EXPECT_EQ(commandTab, (std::vector<CommandTabEvent>{{Type::advance, -1}, {Type::commit}}));
}

TEST_F(HotkeyListener, CommandTabPassesWithControlOrOptionAndEndsByEscapeOrK) {
    configure(Activation::rightCommand, std::nullopt, false, true);
    EXPECT_FALSE(down(tab, ModifierFlag::command | ModifierFlag::option).swallow);
    EXPECT_FALSE(down(tab, ModifierFlag::command | ModifierFlag::control).swallow);
    sim.eventTap().modifierFlags = ModifierFlag::command;
    down(tab, ModifierFlag::command);
    down(53, ModifierFlag::command);
    down(tab, ModifierFlag::command);
    down(40, ModifierFlag::command, true, "k");
    down(40, ModifierFlag::command, false, "k");
    EXPECT_FALSE(manager.isCommandTabbing());
    EXPECT_EQ(commandTab,
              (std::vector<CommandTabEvent>{
                  {Type::advance, 1}, {Type::cancel}, {Type::advance, 1}, {Type::searchWindows}}));
}

TEST_F(HotkeyListener, TimeoutTripSuspendsOnlyForTwoWithinTenSeconds) {
    configure(Activation::rightCommand);
    sim.eventTap().disableByTimeout();
    EXPECT_TRUE(sim.eventTap().isEnabled());
    wait(10.0);
    sim.eventTap().disableByTimeout();
    sim.executor().runUntilIdle();
    EXPECT_EQ(manager.health(), HotkeyManager::Health::healthy);
    wait(5.0);
    sim.eventTap().disableByUserInput();
    wait(4.9);
    sim.eventTap().disableByTimeout();
    sim.executor().runUntilIdle();
    EXPECT_EQ(manager.health(), HotkeyManager::Health::suspended);
    EXPECT_FALSE(sim.eventTap().isInstalled());
    EXPECT_NE(manager.lastFailure().find("Quit and reopen Velto."), std::string::npos);
    configure(Activation::rightOption);
    EXPECT_FALSE(sim.eventTap().isInstalled());
}

TEST_F(HotkeyListener, ARearmThatDoesNotStickRecreatesTheTap) {
    configure(Activation::rightCommand);
    int created = sim.eventTap().createCount;
    sim.eventTap().refusesReenable = true;
    sim.eventTap().disableByUserInput();
    sim.eventTap().refusesReenable = false;
    sim.executor().runUntilIdle();
    EXPECT_EQ(sim.eventTap().createCount, created + 1);
    EXPECT_TRUE(sim.eventTap().isEnabled());
}

TEST_F(HotkeyListener, PermissionPollRetriesEveryTwoSecondsUntilHealthy) {
    sim.eventTap().refusal = "refused";
    sim.accessibility().setTrusted(false);
    configure(Activation::rightCommand);
    EXPECT_EQ(manager.health(), HotkeyManager::Health::needsPermission);
    EXPECT_TRUE(manager.isPollingPermissions());
    sim.eventTap().refusal.reset();
    wait(1.0);
    sim.accessibility().setTrusted(true);
    wait(0.99);
    EXPECT_FALSE(sim.eventTap().isInstalled());
    wait(0.01);
    EXPECT_EQ(manager.health(), HotkeyManager::Health::healthy);
    EXPECT_EQ(manager.lastFailure(), "");
    EXPECT_FALSE(manager.isPollingPermissions());
}

TEST_F(HotkeyListener, AStaleGrantIsRetriedByEveryPoll) {
    sim.eventTap().refusal = "refused";
    sim.accessibility().setTrusted(true);
    configure(Activation::rightCommand);
    EXPECT_EQ(manager.health(), HotkeyManager::Health::staleGrant);
    int created = sim.eventTap().createCount;
    wait(6.0);
    EXPECT_EQ(sim.eventTap().createCount, created + 3);
    EXPECT_TRUE(manager.isPollingPermissions());
}

TEST_F(HotkeyListener, WakeAndWatchdogReviveADeadTap) {
    configure(Activation::rightCommand);
    sim.eventTap().disableSilently();
    sim.workspace().didWake.emit();
    EXPECT_TRUE(sim.eventTap().isEnabled());
    sim.eventTap().disableSilently();
    wait(29.9);
    EXPECT_FALSE(sim.eventTap().isEnabled());
    wait(0.1);
    EXPECT_TRUE(sim.eventTap().isEnabled());
}

TEST_F(HotkeyListener, RestartingDuringACommandTabSessionCancelsIt) {
    configure(Activation::rightCommand, std::nullopt, false, true);
    sim.eventTap().modifierFlags = ModifierFlag::command;
    down(tab, ModifierFlag::command);
    configure(Activation::rightOption, std::nullopt, false, true);
    sim.executor().runUntilIdle();
    EXPECT_FALSE(manager.isCommandTabbing());
    EXPECT_EQ(commandTab, (std::vector<CommandTabEvent>{{Type::advance, 1}, {Type::cancel}}));
    // The Tab released after the restart was swallowed at its press, so it stays swallowed.
    EXPECT_TRUE(up(tab, ModifierFlag::command).swallow);
}
