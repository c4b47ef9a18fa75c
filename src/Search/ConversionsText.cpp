#include "Search/ConversionsText.hpp"

#include "Base/Text.hpp"

#include <charconv>
#include <cmath>

namespace velto::ConversionsText {

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> result;
    std::string current;
    for (const Text::CharacterRange& range : Text::characterRanges(text)) {
        const std::string_view character = text.substr(range.offset, range.length);
        if (Text::isWhitespace(character)) {
            if (!current.empty()) {
                result.push_back(std::move(current));
                current.clear();
            }
        } else {
            current.append(character);
        }
    }
    if (!current.empty()) {
        result.push_back(std::move(current));
    }
    return result;
}

std::string joined(const std::vector<std::string>& words, std::size_t begin, std::size_t end) {
    std::string result;
    for (std::size_t index = begin; index < end && index < words.size(); ++index) {
        if (index > begin) {
            result.push_back(' ');
        }
        result.append(words[index]);
    }
    return result;
}

std::string replacingAll(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) {
        return std::string(text);
    }
    std::string result;
    std::size_t start = 0;
    for (std::size_t found = text.find(from); found != std::string_view::npos;
         found = text.find(from, start)) {
        result.append(text.substr(start, found - start));
        result.append(to);
        start = found + from.size();
    }
    result.append(text.substr(start));
    return result;
}

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool allAsciiDigits(std::string_view text) {
    for (char c : text) {
        if (!isAsciiDigit(c)) {
            return false;
        }
    }
    return true;
}

std::string validUtf8(std::string_view text) {
    return Text::isValidUtf8(text) ? std::string(text) : Text::decodeUtf8Lossy(text);
}

std::optional<double> decimalValue(std::string_view text) {
    bool point = false;
    bool digit = false;
    for (char c : text) {
        if (c == '.') {
            if (point) {
                return std::nullopt;
            }
            point = true;
        } else if (isAsciiDigit(c)) {
            digit = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digit) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // Too large is infinite (and so no answer, unless it is divided away); too small is zero.
        for (char c : text) {
            if (c == '.') {
                break;
            }
            if (c != '0') {
                return HUGE_VAL;
            }
        }
        return 0.0;
    }
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace velto::ConversionsText
