// Feeds any bytes to the date answers, prepared as the conversions prepare a query, in a calendar that is not
// the Gregorian one so that its moves are exercised too.
#include "Search/Conversions.hpp"
#include "Search/DateArithmetic.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

const velto::AnswerContext& context() {
    static const velto::AnswerContext fixed{
        "de_DE", "persian", "Asia/Tehran",
        std::chrono::system_clock::time_point{std::chrono::seconds{1766232000}}};
    return fixed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string query = velto::Conversions::prepared(bytes);
    if (!velto::DateArithmetic::countdown(query, context())) {
        (void)velto::DateArithmetic::offset(query, context());
    }
    (void)velto::Conversions::results(bytes, context());
    return 0;
}
