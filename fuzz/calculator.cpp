// Feeds any bytes to the calculator as a typed query: no crash, no sanitizer report, no slow answer.
#include "Search/Calculator.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

const velto::AnswerContext& context() {
    static const velto::AnswerContext fixed{
        "en_US", "gregorian", "Europe/Berlin",
        std::chrono::system_clock::time_point{std::chrono::seconds{1736942400}}};
    return fixed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view query(reinterpret_cast<const char*>(data), size);
    (void)velto::Calculator::evaluate(query, context());
    return 0;
}
