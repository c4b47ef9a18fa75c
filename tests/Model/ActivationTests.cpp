#include "Model/Activation.hpp"

#include <gtest/gtest.h>

#include <string>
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

TEST(Activation, OnlyAnExactRawValueNamesACase) {
    for (const char* text : {"RightCommand", "keycombo", " keyCombo", "keyCombo ", "", "0"}) {
        EXPECT_EQ(activationFromRawValue(text), std::nullopt) << text;
    }
}

} // namespace
} // namespace velto
