#include "Commands/CommandTabSwitcher.hpp"

#include "App/VeltoController.hpp"
#include "Commands/AppSwitcher.hpp"
#include "Model/VeltoSettings.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velto;
using namespace std::chrono_literals;

namespace {

using Type = HotkeyManager::CommandTabEvent::Type;
using Event = HotkeyManager::CommandTabEvent;

Event advance(int by) {
    return {Type::advance, by};
}
Event choose(int digit) {
    return {Type::choose, 0, digit};
}

struct CommandTabSwitcherTest : ::testing::Test {
    SimPlatform sim;
    SimWorkspace& ws = sim.workspace();
    std::chrono::system_clock::time_point t0 = std::chrono::system_clock::time_point(1'000'000s);
    // Launched A, B, C, D, so D is the most recent launch; D is frontmost.
    RunningApp a = ws.makeApp(101, "com.example.a", "A", ActivationPolicy::regular, t0 + 4s);
    RunningApp b = ws.makeApp(102, "com.example.b", "B", ActivationPolicy::regular, t0 + 3s);
    RunningApp c = ws.makeApp(103, "com.example.c", "C", ActivationPolicy::regular, t0 + 2s);
    RunningApp d = ws.makeApp(104, "com.example.d", "D", ActivationPolicy::regular, t0 + 1s);
    VeltoSettings settings{sim.userDefaults()};
    AppSwitcher appSwitcher;
    CommandTabSwitcher switcher{appSwitcher, settings};
    int begins = 0;
    int searches = 0;
    int ends = 0;

    void SetUp() override {
        for (const auto& app : {a, b, c, d}) {
            ws.addRunning(app);
        }
        ws.setFrontmost(d);
        switcher.onBegin = [this] { ++begins; };
        switcher.onSearchWindows = [this] { ++searches; };
        switcher.onEnd = [this] { ++ends; };
    }

    std::vector<std::string> names() const {
        std::vector<std::string> list;
        for (const auto& app : switcher.apps().get()) {
            list.push_back(app->localizedName);
        }
        return list;
    }
    std::string selected() const {
        const auto& apps = switcher.apps().get();
        int i = switcher.selection().get();
        return i >= 0 && i < int(apps.size()) ? apps[i]->localizedName : "";
    }
    // The selection after each event, the way a user sees the highlight move.
    std::vector<int> trace(const std::vector<Event>& events) {
        std::vector<int> seen;
        for (const auto& e : events) {
            switcher.handle(e);
            seen.push_back(switcher.selection().get());
        }
        return seen;
    }
    std::vector<std::string> activatedNames() const {
        std::vector<std::string> list;
        for (const auto& app : ws.activated) {
            list.push_back(app->localizedName);
        }
        return list;
    }
    SimPanelWindow* overlay() { return sim.panelWindows().last(); }
};

} // namespace

TEST_F(CommandTabSwitcherTest, FirstSelectionAndWrapping) {
    // The frontmost goes last: A B C D with D current.
    EXPECT_EQ(trace({advance(1)}), std::vector<int>{0});
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(switcher.current().get(), d);
    EXPECT_EQ(trace({advance(1), advance(1), advance(1), advance(1), advance(-1), advance(-1)}),
              (std::vector<int>{1, 2, 3, 0, 3, 2}));
    switcher.handle({Type::cancel});

    EXPECT_EQ(trace({advance(-1)}), std::vector<int>{2});
    switcher.handle({Type::cancel});

    // The frontmost application is not among them (this program itself): forward selects the first, back
    // the last.
    ws.setFrontmost(nullptr);
    EXPECT_EQ(trace({advance(1)}), std::vector<int>{0});
    switcher.handle({Type::cancel});
    EXPECT_EQ(trace({advance(-1)}), std::vector<int>{3});
    switcher.handle({Type::cancel});
    EXPECT_TRUE(ws.activated.empty());
    EXPECT_EQ(begins, 4);
}

TEST_F(CommandTabSwitcherTest, CommitActivatesTheSelectionAndEventsOfNoSwitchDoNothing) {
    // Commit, choose, quit and cancel without a switch change nothing.
    for (auto e : {Event{Type::commit}, choose(1), Event{Type::quit}, Event{Type::cancel}}) {
        switcher.handle(e);
    }
    EXPECT_FALSE(switcher.isActive());
    EXPECT_EQ(begins, 0);
    EXPECT_EQ(ends, 0);

    switcher.handle(advance(1));
    switcher.handle(advance(1));
    EXPECT_TRUE(switcher.isActive());
    switcher.handle({Type::commit});
    EXPECT_FALSE(switcher.isActive());
    EXPECT_EQ(activatedNames(), std::vector<std::string>{"B"});
    EXPECT_TRUE(switcher.apps().get().empty());
    EXPECT_EQ(switcher.current().get(), nullptr);
    EXPECT_EQ(switcher.selection().get(), 1); // kept for the next switch
    EXPECT_EQ(ends, 1);

    // Cancel activates nothing.
    switcher.handle(advance(1));
    switcher.handle({Type::cancel});
    EXPECT_EQ(activatedNames(), std::vector<std::string>{"B"});
}

TEST_F(CommandTabSwitcherTest, TheOnlyApplicationBeingCurrentSwitchesNowhere) {
    for (const auto& app : {a, b, c}) {
        ws.quitApp(app);
    }
    switcher.handle(advance(1));
    EXPECT_EQ(names(), std::vector<std::string>{"D"});
    EXPECT_EQ(switcher.selection().get(), 0);
    switcher.handle({Type::commit});
    EXPECT_FALSE(switcher.isActive());
    EXPECT_TRUE(ws.activated.empty());
}

TEST_F(CommandTabSwitcherTest, NoApplicationsLeavesAnEmptySwitchUntilCommit) {
    for (const auto& app : {a, b, c, d}) {
        ws.quitApp(app);
    }
    switcher.handle(advance(1));
    EXPECT_TRUE(switcher.isActive());
    sim.advance(seconds(1));
    EXPECT_EQ(overlay(), nullptr);
    switcher.handle({Type::commit});
    EXPECT_FALSE(switcher.isActive());
    EXPECT_TRUE(ws.activated.empty());
}

TEST_F(CommandTabSwitcherTest, DigitsChooseTheIconThatShowsThem) {
    struct Case {
        int digit;
        const char* activated; // "" for nothing
    };
    const Case cases[] = {{1, "A"}, {2, "B"}, {3, "C"}, {4, ""}, {5, ""}, {9, ""}};
    for (const auto& c : cases) {
        ws.activated.clear();
        switcher.handle(advance(1));
        switcher.handle(choose(c.digit));
        EXPECT_EQ(activatedNames(),
                  c.activated[0] ? std::vector<std::string>{c.activated} : std::vector<std::string>{})
            << c.digit;
        // A digit that picks switches at once; one that picks nothing leaves the switch on.
        EXPECT_EQ(switcher.isActive(), c.activated[0] == '\0') << c.digit;
        switcher.handle({Type::cancel});
    }
}

TEST_F(CommandTabSwitcherTest, RevealAfterTheDelayUnlessReleasedFirst) {
    switcher.handle(advance(1));
    sim.advance(seconds(0.14));
    EXPECT_EQ(overlay(), nullptr);
    switcher.handle({Type::commit});
    sim.advance(seconds(1));
    EXPECT_EQ(overlay(), nullptr) << "a quick Command-Tab switches without showing the overlay";
    EXPECT_EQ(activatedNames(), std::vector<std::string>{"A"});

    switcher.handle(advance(1));
    sim.advance(seconds(0.15));
    ASSERT_NE(overlay(), nullptr);
    EXPECT_TRUE(overlay()->visible);
    EXPECT_FALSE(overlay()->style.canBecomeKey);
    EXPECT_EQ(overlay()->style.level, 101);
    EXPECT_EQ(overlay()->behaviour, 337u);
    EXPECT_EQ(switcher.maximumWidth().get(), 1728); // 0.9 of the 1920-point screen
    switcher.handle({Type::cancel});
    EXPECT_FALSE(overlay()->visible);

    // The same panel serves the next switch.
    switcher.handle(advance(1));
    sim.advance(seconds(0.2));
    EXPECT_EQ(sim.panelWindows().made.size(), 1u);
    EXPECT_TRUE(overlay()->visible);
}

TEST_F(CommandTabSwitcherTest, TheOverlayIsPlacedByThePositionSettingOnWholePoints) {
    sim.screens().screenList = {{1, "Main", Rect{{0, 0}, {1440, 900}}, Rect{{0, 0}, {1440, 875}}, 2}};
    sim.panelWindows().onMake = [](SimPanelWindow& panel) { panel.contentFittingSize = Size{301, 81}; };
    switcher.makeOverlay = [](CommandTabSwitcher&) { return std::make_shared<PanelContent>(); };
    struct Case {
        CommandTabPosition position;
        Point origin;
    };
    // Centred horizontally: (1440 - 301) / 2 = 569.5, rounded away from zero to 570.
    const Case cases[] = {
        {CommandTabPosition::top, {570, 689}},    // 875 - 105 - 81 = 689
        {CommandTabPosition::center, {570, 397}}, // 437.5 - 40.5 = 397
        {CommandTabPosition::bottom, {570, 105}}, // 0.12 of 875 = 105
    };
    for (const auto& c : cases) {
        settings.commandTabPosition.set(c.position);
        switcher.handle(advance(1));
        sim.advance(seconds(0.2));
        ASSERT_NE(overlay(), nullptr);
        EXPECT_EQ(overlay()->frame().origin.x, c.origin.x) << rawValue(c.position);
        EXPECT_EQ(overlay()->frame().origin.y, c.origin.y) << rawValue(c.position);
        switcher.handle({Type::cancel});
    }
    // Following the launcher: its centre at 25 % across, its top 10 % down, applied to the overlay's size.
    settings.commandTabPosition.set(CommandTabPosition::withLauncher);
    settings.panelPlacement.set(PanelPlacement{0.25, 0.1});
    switcher.handle(advance(1));
    sim.advance(seconds(0.2));
    EXPECT_EQ(overlay()->frame().origin.x, 210);    // 360 - 150.5 = 209.5
    EXPECT_EQ(overlay()->frame().origin.y, 707);    // 875 - 87.5 - 81 = 706.5
    EXPECT_EQ(switcher.maximumWidth().get(), 1296); // 0.9 of 1440
}

TEST_F(CommandTabSwitcherTest, NoScreenKeepsTheWidthAndShowsNothing) {
    sim.screens().screenList.clear();
    switcher.handle(advance(1));
    sim.advance(seconds(0.2));
    EXPECT_EQ(switcher.maximumWidth().get(), 440);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_FALSE(overlay()->visible);
    switcher.handle(advance(1));
    switcher.handle({Type::commit});
    EXPECT_EQ(activatedNames(), std::vector<std::string>{"B"});
}

TEST_F(CommandTabSwitcherTest, AnOverlayLeftOnAnotherSpaceIsForcedThenRebuilt) {
    sim.panelWindows().onMake = [this](SimPanelWindow& panel) {
        // The first panel lands elsewhere and stays there; its replacement lands where it should.
        panel.landsOnActiveSpace = !sim.panelWindows().made.empty();
        panel.forcedMoveLands = false;
    };
    switcher.handle(advance(1));
    sim.advance(seconds(0.2));
    ASSERT_EQ(sim.panelWindows().made.size(), 2u);
    EXPECT_FALSE(sim.panelWindows().made[0]->visible);
    EXPECT_TRUE(sim.panelWindows().made[1]->visible);
    auto errors = sim.logging().messages("panel");
    EXPECT_NE(std::find(errors.begin(), errors.end(),
                        "⌘⇥ switcher not on the active Space after ordering front; forcing"),
              errors.end());
    EXPECT_NE(std::find(errors.begin(), errors.end(),
                        "⌘⇥ switcher's Space assignment is wedged; rebuilding the panel"),
              errors.end());
}

TEST_F(CommandTabSwitcherTest, QuitSparesTheFileManagerAndQuittingAppsLeaveTheList) {
    RunningApp finder = ws.makeApp(105, "com.apple.finder", "Finder", ActivationPolicy::regular, t0 + 5s);
    ws.launch(finder);
    sim.runUntilIdle();
    // Finder, A, B, C, D (D current).
    switcher.handle(advance(1));
    ASSERT_EQ(selected(), "Finder");
    switcher.handle({Type::quit});
    EXPECT_TRUE(ws.terminated.empty());
    EXPECT_TRUE(sim.logging().messages("hotkey").empty());

    // B selected; quitting it logs and asks; the switch goes on.
    switcher.handle(advance(1));
    switcher.handle(advance(1));
    ASSERT_EQ(selected(), "B");
    switcher.handle({Type::quit});
    EXPECT_EQ(ws.terminated, std::vector<RunningApp>{b});
    EXPECT_EQ(sim.logging().messages("hotkey"), std::vector<std::string>{"⌘⇥ quitting B"});
    EXPECT_TRUE(switcher.isActive());
    // Once it has quit, the selection stays on the application that followed it.
    ws.quitApp(b);
    EXPECT_EQ(names(), (std::vector<std::string>{"Finder", "A", "C", "D"}));
    EXPECT_EQ(selected(), "C");
    // One before the selection going keeps the selection on C.
    ws.quitApp(a);
    EXPECT_EQ(selected(), "C");
    // The current one at the end goes, with the selection on it: the new last one is selected.
    switcher.handle(advance(1));
    ASSERT_EQ(selected(), "D");
    ws.quitApp(d);
    EXPECT_EQ(selected(), "C");
    EXPECT_EQ(switcher.current().get(), nullptr);
    // An application launched during the switch does not join it.
    ws.launch(ws.makeApp(106, "com.example.e", "E"));
    EXPECT_EQ(names(), (std::vector<std::string>{"Finder", "C"}));
    // The last ones quitting end the switch.
    ws.quitApp(finder);
    EXPECT_TRUE(switcher.isActive());
    ws.quitApp(c);
    EXPECT_FALSE(switcher.isActive());
    EXPECT_EQ(ends, 1);
}

TEST_F(CommandTabSwitcherTest, QuitWithoutANameSaysAnApp) {
    RunningApp nameless = ws.makeApp(107, "com.example.nameless", "", ActivationPolicy::regular, t0 + 6s);
    ws.launch(nameless);
    switcher.handle(advance(1));
    ASSERT_EQ(switcher.apps().get()[switcher.selection().get()], nameless);
    switcher.handle({Type::quit});
    EXPECT_EQ(sim.logging().messages("hotkey"), std::vector<std::string>{"⌘⇥ quitting an app"});
}

TEST_F(CommandTabSwitcherTest, AClickSwitchesToThatApplication) {
    switcher.select(c);
    EXPECT_TRUE(ws.activated.empty()) << "no switch, no click";
    switcher.handle(advance(1));
    sim.advance(seconds(0.2));
    switcher.select(c);
    EXPECT_FALSE(switcher.isActive());
    EXPECT_FALSE(overlay()->visible);
    EXPECT_EQ(activatedNames(), std::vector<std::string>{"C"});
}

TEST_F(CommandTabSwitcherTest, WindowSearchEndsTheSwitchThenAsks) {
    switcher.handle({Type::searchWindows});
    EXPECT_EQ(searches, 1) << "asked even without a switch";
    EXPECT_EQ(ends, 0);
    switcher.handle(advance(1));
    sim.advance(seconds(0.2));
    bool activeWhenAsked = true;
    switcher.onSearchWindows = [&] { activeWhenAsked = switcher.isActive(); };
    switcher.handle({Type::searchWindows});
    EXPECT_FALSE(activeWhenAsked);
    EXPECT_FALSE(overlay()->visible);
    EXPECT_TRUE(ws.activated.empty());
}

TEST_F(CommandTabSwitcherTest, ABundledApplicationIsActivatedNotOpenedAgain) {
    RunningApp bundled = ws.makeApp(108, "com.example.f", "F", ActivationPolicy::regular, t0 + 7s,
                                    std::string("/usr/share/applications/f.desktop"));
    ws.addRunning(bundled);
    switcher.handle(advance(1));
    ASSERT_EQ(selected(), "F");
    switcher.handle({Type::commit});
    EXPECT_EQ(activatedNames(), std::vector<std::string>{"F"});
    EXPECT_TRUE(ws.openedApplications.empty());
}

// The listener and the switcher agree on when a switch ends: a switch the switcher ends itself releases
// the listener's Command-Tab mode, so the keys that follow reach the applications again.
TEST(CommandTabSwitchInTheListener, ASwitchEndedByTheSwitcherEndsInTheListenerToo) {
    constexpr std::uint16_t tab = 48;
    constexpr std::uint16_t digitOne = 18;
    constexpr std::uint16_t keyA = 0;
    auto key = [](TapEventType type, std::uint16_t code, std::uint64_t flags) {
        TapEvent event;
        event.type = type;
        event.keyCode = code;
        event.flags = flags;
        return event;
    };
    struct Case {
        const char* name;
        std::function<void(VeltoController&, SimPlatform&)> ending;
    };
    std::chrono::system_clock::time_point t0 = std::chrono::system_clock::time_point(1'000'000s);
    const Case cases[] = {
        {"a digit",
         [key](VeltoController&, SimPlatform& sim) {
             auto decision = sim.eventTap().send(key(TapEventType::keyDown, digitOne, ModifierFlag::command));
             EXPECT_TRUE(decision.value_or(TapDecision{}).swallow);
             sim.runUntilIdle();
         }},
        {"a click",
         [](VeltoController& controller, SimPlatform& sim) {
             controller.commandTab().select(controller.commandTab().apps().get().front());
             sim.runUntilIdle();
         }},
        {"the last application quitting",
         [](VeltoController& controller, SimPlatform& sim) {
             const auto apps = controller.commandTab().apps().get();
             for (const auto& app : apps) {
                 sim.workspace().quitApp(app);
             }
             sim.runUntilIdle();
         }},
    };
    for (const auto& c : cases) {
        SimPlatform sim;
        auto& ws = sim.workspace();
        ws.addRunning(ws.makeApp(101, "com.example.a", "A", ActivationPolicy::regular, t0 + 2s));
        ws.addRunning(ws.makeApp(102, "com.example.b", "B", ActivationPolicy::regular, t0 + 1s));
        VeltoController controller;
        controller.settings().replacesCommandTab.set(true);
        controller.configureHotkey();
        auto& tap = sim.eventTap();
        sim.eventTap().modifierFlags = ModifierFlag::command;
        ASSERT_TRUE(
            tap.send(key(TapEventType::keyDown, tab, ModifierFlag::command)).value_or(TapDecision{}).swallow);
        sim.runUntilIdle();
        ASSERT_TRUE(controller.commandTab().isActive()) << c.name;

        c.ending(controller, sim);
        EXPECT_FALSE(controller.commandTab().isActive()) << c.name;
        EXPECT_FALSE(controller.hotkey().isCommandTabbing()) << c.name;
        // Command still held: typing reaches the application, and a further Tab starts a new switch.
        EXPECT_FALSE(
            tap.send(key(TapEventType::keyDown, keyA, ModifierFlag::command)).value_or(TapDecision{}).swallow)
            << c.name;
        tap.send(key(TapEventType::keyUp, keyA, ModifierFlag::command));
        ws.addRunning(ws.makeApp(103, "com.example.c", "C"));
        EXPECT_TRUE(
            tap.send(key(TapEventType::keyDown, tab, ModifierFlag::command)).value_or(TapDecision{}).swallow)
            << c.name;
        sim.runUntilIdle();
        EXPECT_TRUE(controller.commandTab().isActive()) << c.name;
        sim.eventTap().modifierFlags = 0;
        tap.send(key(TapEventType::flagsChanged, 55, 0));
        sim.runUntilIdle();
        EXPECT_FALSE(controller.commandTab().isActive()) << c.name;
    }
}
