#include "Base/Regions.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace velto {
namespace {

TEST(Regions, IsoCodesAreTwoCapitalLettersAndIncludeTheKnownOnes) {
    const std::vector<std::string> codes = Regions::isoCodes();
    ASSERT_FALSE(codes.empty());
    for (const auto& code : codes) {
        EXPECT_EQ(code.size(), 2u) << code;
        EXPECT_TRUE(std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
            << code;
    }
    for (const char* known : {"DE", "FR", "JP", "US"}) {
        EXPECT_NE(std::find(codes.begin(), codes.end(), known), codes.end()) << known;
    }
    // Asking twice gives the same list in the same order.
    EXPECT_EQ(Regions::isoCodes(), codes);
}

TEST(Regions, DisplayNamesInALocale) {
    struct NameCase {
        std::string code;
        std::string locale;
        std::optional<std::string> name;
    };
    const std::vector<NameCase> cases = {
        {"DE", "en_US", "Germany"},
        {"DE", "de", "Deutschland"},
        {"FR", "fr", "France"},
        {"JP", "de_AT", "Japan"},
        {"US", "en", "United States"},
        // Codes no locale has a name for: ICU would answer with the code itself.
        {"QQ", "en_US", std::nullopt},
        {"ZZZ", "en_US", std::nullopt},
        {"", "en_US", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Regions::displayName(c.code, c.locale), c.name) << c.code << " in " << c.locale;
    }
}

} // namespace
} // namespace velto
