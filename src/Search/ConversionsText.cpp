#include "Search/ConversionsText.hpp"

#include "Base/Text.hpp"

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

} // namespace velto::ConversionsText
