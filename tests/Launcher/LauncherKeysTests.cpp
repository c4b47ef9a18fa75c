// The launcher's key table: for a key press and the launcher's state, what the controller is asked.

#include "Launcher/LauncherKeys.hpp"
#include "Platform/KeyEvents.hpp"

#include <gtest/gtest.h>

namespace velto {
namespace {

using A = LauncherKeys::Action;
using K = LauncherKeys;
constexpr std::uint64_t opt = ModifierFlag::option;
constexpr std::uint64_t cmd = ModifierFlag::command;

struct KeyCase {
    const char* name;
    LauncherKeys::Press press;
    LauncherKeys::Context context;
    LauncherKeys::Decision expected;
};

TEST(LauncherKeysTests, EachPressAsksWhatTheTableSays) {
    const LauncherKeys::Context typed{false, false, 2};
    const LauncherKeys::Context completing{true, false, 2};
    const LauncherKeys::Context blank{false, true, 0};
    const KeyCase cases[] = {
        {"held Escape", {K::escape, 0, true, ""}, typed, {A::none, false, false, -1}},
        {"held Return", {K::returnKey, 0, true, ""}, typed, {A::none, false, false, -1}},
        {"held Down repeats", {K::downArrow, 0, true, ""}, typed, {A::moveDown, true, true, -1}},
        {"held Option-Up steps history",
         {K::upArrow, opt, true, ""},
         typed,
         {A::recallOlder, true, true, -1}},
        {"Option-Up", {K::upArrow, opt, false, ""}, blank, {A::recallOlder, true, true, -1}},
        {"Option-Down", {K::downArrow, opt | cmd, false, ""}, typed, {A::recallNewer, true, true, -1}},
        {"Down with no rows is still handled",
         {K::downArrow, 0, false, ""},
         blank,
         {A::moveDown, true, true, -1}},
        {"Command-Up moves", {K::upArrow, cmd, false, ""}, typed, {A::moveUp, true, true, -1}},
        {"Tab accepts", {K::tab, 0, false, ""}, completing, {A::acceptCompletion, true, false, -1}},
        {"Option-Right accepts",
         {K::rightArrow, opt, false, ""},
         completing,
         {A::acceptCompletion, true, false, -1}},
        {"Right without completion moves the caret",
         {K::rightArrow, 0, false, ""},
         typed,
         {A::none, false, false, -1}},
        {"Tab without completion", {K::tab, 0, false, ""}, typed, {A::none, false, false, -1}},
        {"Command-Return reveals",
         {K::returnKey, cmd, false, ""},
         typed,
         {A::revealSelection, true, false, -1}},
        {"Option-Return runs", {K::returnKey, opt, false, ""}, typed, {A::runSelection, true, false, -1}},
        {"Escape on a blank query hides", {K::escape, 0, false, ""}, blank, {A::hide, true, false, -1}},
        {"Escape on typed text clears", {K::escape, 0, false, ""}, typed, {A::clearQuery, true, false, -1}},
        {"Command-2 with two rows", {19, cmd, false, "2"}, typed, {A::runNumbered, true, false, 1}},
        {"Command-3 with two rows", {20, cmd, false, "3"}, typed, {A::none, false, false, -1}},
        {"Command-0", {29, cmd, false, "0"}, typed, {A::none, false, false, -1}},
        {"Command-A", {0, cmd, false, "a"}, typed, {A::none, false, false, -1}},
        {"Command with no characters", {122, cmd, false, ""}, typed, {A::none, false, false, -1}},
        {"a typed 2 without Command", {19, 0, false, "2"}, typed, {A::none, false, false, -1}},
        {"Option-Left reaches the field", {K::leftArrow, opt, false, ""}, typed, {A::none, false, false, -1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LauncherKeys::decide(c.press, c.context), c.expected) << c.name;
    }
}

TEST(LauncherKeysTests, CommandNineReachesTheNinthOfManyRows) {
    EXPECT_EQ(LauncherKeys::decide({25, cmd, false, "9"}, {false, false, 12}),
              (LauncherKeys::Decision{A::runNumbered, true, false, 8}));
    EXPECT_EQ(LauncherKeys::decide({25, cmd, false, "9"}, {false, false, 8}).action, A::none);
    EXPECT_EQ(LauncherKeys::decide({25, cmd, false, "19"}, {false, false, 20}).action, A::none);
}

} // namespace
} // namespace velto
