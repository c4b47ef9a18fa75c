// Feeds any bytes to the time answer, prepared as the conversions prepare a query.
#include "Search/Conversions.hpp"
#include "Search/TimeZoneConversion.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

const velto::AnswerContext& context() {
    static const velto::AnswerContext fixed{
        "en_US", "gregorian", "America/New_York",
        std::chrono::system_clock::time_point{std::chrono::seconds{1741500000}}};
    return fixed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string query = velto::Conversions::prepared(bytes);
    (void)velto::TimeZoneConversion::convert(query, context());
    (void)velto::TimeZoneConversion::offsetZone(query);
    return 0;
}
