#include "Base/Regions.hpp"

#include "Base/Text.hpp"

#include <unicode/uloc.h>

#include <cstdint>
#include <iterator>
#include <string_view>

namespace velto::Regions {

std::vector<std::string> isoCodes() {
    std::vector<std::string> codes;
    for (const char* const* code = uloc_getISOCountries(); code && *code; ++code) {
        codes.emplace_back(*code);
    }
    return codes;
}

std::optional<std::string> displayName(const std::string& regionCode, const std::string& locale) {
    const std::string region = "_" + regionCode;
    UChar buffer[256];
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t length =
        uloc_getDisplayCountry(region.c_str(), locale.c_str(), buffer, std::size(buffer), &status);
    // Without a name ICU answers with the code itself and says so.
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || length <= 0 ||
        length >= static_cast<std::int32_t>(std::size(buffer))) {
        return std::nullopt;
    }
    return Text::fromUtf16(std::u16string_view(buffer, static_cast<std::size_t>(length)));
}

} // namespace velto::Regions
