#include "Base/NumberText.hpp"

#include <charconv>
#include <limits>

namespace velto::NumberText {

namespace {

bool isCSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

std::optional<double> leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isCSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    auto format = std::chars_format::general;
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        (isHexDigit(text[i + 2]) || (text[i + 2] == '.' && i + 3 < text.size() && isHexDigit(text[i + 3])))) {
        format = std::chars_format::hex;
        i += 2;
    }
    const char* begin = text.data() + i;
    const char* end = text.data() + text.size();
    double value = 0;
    const auto result = std::from_chars(begin, end, value, format);
    if (result.ptr == begin) {
        // "0x" with nothing after reads as the 0 before the x.
        return std::nullopt;
    }
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small: tell them apart by the exponent's sign.
        bool tiny = false;
        for (const char* p = begin; p != result.ptr; ++p) {
            if (*p == 'e' || *p == 'E' || *p == 'p' || *p == 'P') {
                tiny = p + 1 != result.ptr && p[1] == '-';
            }
        }
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

} // namespace velto::NumberText
