#include "Base/NumberText.hpp"

#include "CommaDecimalLocale.hpp"
#include "Model/VeltoSettings.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace velto {
namespace {

TEST(NumberText, ReadsTheNumberATextBeginsWith) {
    const double infinity = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<std::string, std::optional<double>>> cases = {
        {"12.5", 12.5},
        {" \t-3", -3.0},
        {"+7e2", 700.0},
        {"12.5px", 12.5},
        {".5", 0.5},
        {"1e", 1.0},
        {"0x1A", 26.0},
        {"-0x.8", -0.5},
        {"0x", 0.0},
        {"1e999", infinity},
        {"1e-999", 0.0},
        {"-inf", -infinity},
        {"12,5", 12.0},
        {"", std::nullopt},
        {"px", std::nullopt},
        {"-", std::nullopt},
        {". 5", std::nullopt},
        {"\xC2\xA0"
         "5",
         std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(NumberText::leadingNumber(text), expected) << text;
    }
    EXPECT_TRUE(std::isnan(NumberText::leadingNumber("nan").value_or(0)));
}

TEST(NumberText, StoredNumbersReadTheSameUnderACommaDecimalLocale) {
    test::CommaDecimalLocale locale;
    if (!locale.isActive()) {
        GTEST_SKIP()
            << "no comma-decimal locale: install the \"locales\" package (localedef and its sources)";
    }
    // The C library does follow the locale now: this is what the stored text met before.
    ASSERT_EQ(std::strtod("12.5", nullptr), 12.0);

    EXPECT_EQ(NumberText::leadingNumber("12.5"), 12.5);
    SimPlatform sim;
    auto& defaults = sim.userDefaults();
    defaults.set("fontSize", "12.5");
    defaults.set("switcherIconSize", "1.5e2");
    EXPECT_EQ(defaults.real("fontSize"), 12.5);
    EXPECT_EQ(defaults.integer("switcherIconSize"), 150);
    defaults.set("commandTabIconSize", 96.25);
    EXPECT_EQ(defaults.string("commandTabIconSize"), std::string("96.25"));

    VeltoSettings settings(defaults);
    EXPECT_EQ(settings.fontSize(), 12.5);
    EXPECT_EQ(settings.switcherIconSize(), 150.0);
}

} // namespace
} // namespace velto
