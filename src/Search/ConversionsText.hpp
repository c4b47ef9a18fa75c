#pragma once
// Small text helpers shared by the answers (the calculator, units, time zones, dates). Thread-safe, pure.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto::ConversionsText {

// The words of a text: split at runs of whitespace characters (line breaks included), no empty words.
std::vector<std::string> words(std::string_view text);
// words[begin, end) joined by single spaces.
std::string joined(const std::vector<std::string>& words, std::size_t begin, std::size_t end);
inline std::string joined(const std::vector<std::string>& words) {
    return joined(words, 0, words.size());
}
// The text with every occurrence of `from` replaced by `to`.
std::string replacingAll(std::string_view text, std::string_view from, std::string_view to);
bool isAsciiDigit(char c);
bool allAsciiDigits(std::string_view text);
// Plain decimal digits with at most one point and at least one digit ("12", "1.5", ".5", "5."): their
// value; too large is infinite, too small is zero. None for anything else.
std::optional<double> decimalValue(std::string_view text);
// Valid UTF-8 as it is, anything else with its ill-formed bytes replaced: the answers take whatever is typed
// or pasted.
std::string validUtf8(std::string_view text);

} // namespace velto::ConversionsText
