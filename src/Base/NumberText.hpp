#pragma once
// Numbers in stored text, read the same in every locale: once the application object exists the C library
// follows the user's locale, where strtod would read "12.5" as 12 under a comma decimal. Stateless; any
// thread.

#include <optional>
#include <string_view>

namespace velto::NumberText {

// The number a text begins with, as strtod reads it in the "C" locale: leading white space, a sign,
// decimal digits with a point and an exponent, "0x" hexadecimal, "inf", "infinity" and "nan"; whatever
// follows is ignored ("12.5px" is 12.5). A value too large for a double is an infinity, one too small 0.
// None when the text begins with no number.
std::optional<double> leadingNumber(std::string_view text);

} // namespace velto::NumberText
