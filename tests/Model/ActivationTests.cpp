#include "Model/Activation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace velto {
namespace {

TEST(Activation, RawValuesAreTheCaseNamesInOrder) {
    const std::vector<std::string> names = {"rightCommand", "rightOption", "rightControl", "capsLock",
                                            "keyCombo"};
    ASSERT_EQ(activationCases.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(rawValue(activationCases[i]), names[i]);
        EXPECT_EQ(activationFromRawValue(names[i]), activationCases[i]);
    }
}

TEST(Activation, TitlesUseAPcKeyboardsNamesWhileTheStoredValuesStay) {
    const std::vector<std::pair<Activation, std::string>> titles = {
        {Activation::rightCommand, "Right Super"},
        {Activation::rightOption, "Right Alt"},
        {Activation::rightControl, "Right Control"},
        {Activation::capsLock, "Caps Lock"},
        {Activation::keyCombo, "Keyboard Shortcut"}};
    for (const auto& [activation, text] : titles) {
        EXPECT_EQ(title(activation), text);
    }
    EXPECT_EQ(activationFromRawValue("rightCommand"), Activation::rightCommand);
    EXPECT_EQ(activationFromRawValue("Right Super"), std::nullopt) << "a title is never a stored value";
}

TEST(Activation, OnlyAnExactRawValueNamesACase) {
    for (const char* text : {"RightCommand", "keycombo", " keyCombo", "keyCombo ", "", "0"}) {
        EXPECT_EQ(activationFromRawValue(text), std::nullopt) << text;
    }
}

} // namespace
} // namespace velto
