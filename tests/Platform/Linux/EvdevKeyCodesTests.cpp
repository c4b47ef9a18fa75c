#include "Platform/Linux/EvdevKeyCodes.hpp"

#include <linux/input-event-codes.h>

#include <gtest/gtest.h>

#include <set>

namespace velto {
namespace {

TEST(EvdevKeyCodes, KeysMapByPositionAndEveryInputKeyBackToItsVirtualKey) {
    struct Case {
        std::uint16_t virtualKeyCode;
        std::vector<std::uint16_t> inputCodes;
    };
    const std::vector<Case> cases = {
        {0, {KEY_A}},                // the letter under the left hand's little finger
        {9, {KEY_V}},                // what the paste is posted with
        {54, {KEY_RIGHTMETA}},       // right Command is the right Super key
        {55, {KEY_LEFTMETA}},        //
        {61, {KEY_RIGHTALT}},        // right Option is the right Alt (AltGr) key
        {62, {KEY_RIGHTCTRL}},       //
        {57, {KEY_CAPSLOCK}},        //
        {79, {KEY_F18}},             // the Hyper key
        {105, {KEY_F13, KEY_SYSRQ}}, // a PC keyboard's Print Screen is F13
        {113, {KEY_F15, KEY_PAUSE}}, //
        {114, {KEY_INSERT}},         // the Help key's place
        {76, {KEY_KPENTER}},         //
        {52, {}},                    // no key of this code
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EvdevKeyCodes::inputCodes(c.virtualKeyCode), c.inputCodes) << c.virtualKeyCode;
    }
    // No input key stands for two virtual keys.
    std::set<std::uint16_t> seen;
    for (std::uint16_t virtualKeyCode = 0; virtualKeyCode < 128; ++virtualKeyCode) {
        for (auto input : EvdevKeyCodes::inputCodes(virtualKeyCode)) {
            EXPECT_TRUE(seen.insert(input).second) << input;
            EXPECT_EQ(EvdevKeyCodes::virtualKeyCode(input), virtualKeyCode) << input;
        }
    }
    EXPECT_EQ(EvdevKeyCodes::virtualKeyCode(KEY_POWER), std::nullopt);
}

} // namespace
} // namespace velto
