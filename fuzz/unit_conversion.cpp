// Feeds any bytes to the unit answer, prepared as the conversions prepare a query, and to the number reader.
#include "Search/Conversions.hpp"
#include "Search/UnitConversion.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

const velto::AnswerContext& context() {
    static const velto::AnswerContext fixed{
        "de_DE", "gregorian", "Europe/Berlin",
        std::chrono::system_clock::time_point{std::chrono::seconds{1736942400}}};
    return fixed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string query = velto::Conversions::prepared(bytes);
    (void)velto::UnitConversion::convert(query, context());
    (void)velto::UnitConversion::parseNumber(bytes, std::nullopt, context());
    return 0;
}
