#include "Platform/Linux/LinuxBundles.hpp"

#include "Base/Text.hpp"
#include "Platform/Linux/PosixFiles.hpp"
#include "Platform/Linux/PropertyListCoding.hpp"
#include "Platform/Platform.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

namespace velto {

namespace {

constexpr std::size_t maximumPropertyListSize = 64u << 20;
constexpr std::size_t maximumLanguageTagLength = 64;

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// --- Language folders -----------------------------------------------------------------------------------

bool isSafeLanguageTag(std::string_view tag) {
    if (tag.empty() || tag.size() > maximumLanguageTagLength) {
        return false;
    }
    return std::all_of(tag.begin(), tag.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}

// Bundles made before language codes were the rule name their folders in English.
const char* legacyFolderName(std::string_view language) {
    static constexpr std::pair<std::string_view, const char*> names[] = {
        {"en", "English"}, {"de", "German"},  {"fr", "French"}, {"ja", "Japanese"},
        {"es", "Spanish"}, {"it", "Italian"}, {"nl", "Dutch"},
    };
    for (const auto& [code, name] : names) {
        if (code == language) {
            return name;
        }
    }
    return nullptr;
}

void appendOnce(std::vector<std::string>& folders, std::string folder) {
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
        folders.push_back(std::move(folder));
    }
}

// --- The text form of strings files ---------------------------------------------------------------------

// Reads `key = value;` entries, optionally inside one pair of braces. Strings are quoted (with C-like
// escapes) or bare words. Works on bytes of valid UTF-8; every step checks the end, and nothing recurses.
class StringsReader {
public:
    explicit StringsReader(std::string_view text) : text_(text) {}

    std::optional<PropertyDictionary> read() {
        PropertyDictionary dictionary;
        if (!skipIgnorable()) {
            return std::nullopt;
        }
        const bool braced = peek('{');
        if (braced) {
            ++i_;
        }
        for (;;) {
            if (!skipIgnorable()) {
                return std::nullopt;
            }
            if (braced && peek('}')) {
                ++i_;
                break;
            }
            if (atEnd()) {
                if (braced) {
                    return std::nullopt;
                }
                break;
            }
            auto key = readString();
            if (!key || !skipIgnorable()) {
                return std::nullopt;
            }
            std::string value;
            if (peek(';')) {
                value = *key; // "key"; alone gives the key as its own value
            } else {
                if (!peek('=')) {
                    return std::nullopt;
                }
                ++i_;
                if (!skipIgnorable()) {
                    return std::nullopt;
                }
                auto read = readString();
                if (!read || !skipIgnorable() || !peek(';')) {
                    return std::nullopt;
                }
                value = std::move(*read);
            }
            ++i_; // the ";"
            dictionary.insert_or_assign(std::move(*key), PropertyValue(std::move(value)));
        }
        if (!skipIgnorable() || !atEnd()) {
            return std::nullopt;
        }
        return dictionary;
    }

private:
    bool atEnd() const { return i_ >= text_.size(); }
    bool peek(char c) const { return i_ < text_.size() && text_[i_] == c; }
    bool peekAt(std::size_t offset, char c) const {
        return i_ + offset < text_.size() && text_[i_ + offset] == c;
    }

    // Skips whitespace and comments; false on a comment left open.
    bool skipIgnorable() {
        while (!atEnd()) {
            const char c = text_[i_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
                ++i_;
            } else if (c == '/' && peekAt(1, '*')) {
                const std::size_t end = text_.find("*/", i_ + 2);
                if (end == std::string_view::npos) {
                    return false;
                }
                i_ = end + 2;
            } else if (c == '/' && peekAt(1, '/')) {
                const std::size_t end = text_.find('\n', i_ + 2);
                i_ = end == std::string_view::npos ? text_.size() : end + 1;
            } else {
                break;
            }
        }
        return true;
    }

    static bool isBareCharacter(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '$' || c == '+' || c == '/' || c == ':' || c == '.' || c == '-';
    }

    std::optional<std::string> readString() {
        if (peek('"')) {
            ++i_;
            return readQuoted();
        }
        const std::size_t start = i_;
        while (!atEnd() && isBareCharacter(text_[i_])) {
            ++i_;
        }
        if (i_ == start) {
            return std::nullopt; // nothing that can start a string, a nested array or dictionary included
        }
        return std::string(text_.substr(start, i_ - start));
    }

    static int hexValue(char c) {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    }

    // Up to four hex digits after "\U": one UTF-16 unit.
    char32_t readUnit() {
        char32_t unit = 0;
        for (int digits = 0; digits < 4 && !atEnd() && hexValue(text_[i_]) >= 0; ++digits, ++i_) {
            unit = unit * 16 + static_cast<char32_t>(hexValue(text_[i_]));
        }
        return unit;
    }

    std::optional<std::string> readQuoted() {
        std::string out;
        for (;;) {
            if (atEnd()) {
                return std::nullopt;
            }
            const char c = text_[i_++];
            if (c == '"') {
                return out;
            }
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (atEnd()) {
                return std::nullopt;
            }
            const char escaped = text_[i_++];
            switch (escaped) {
            case 'n':
                out.push_back('\n');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 'a':
                out.push_back('\a');
                break;
            case 'b':
                out.push_back('\b');
                break;
            case 'f':
                out.push_back('\f');
                break;
            case 'v':
                out.push_back('\v');
                break;
            case 'U':
            case 'u': {
                char32_t unit = readUnit();
                // A pair of escaped surrogates is one character; a lone one is none.
                if (unit >= 0xD800 && unit <= 0xDBFF && peek('\\') && (peekAt(1, 'U') || peekAt(1, 'u'))) {
                    const std::size_t mark = i_;
                    i_ += 2;
                    const char32_t low = readUnit();
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    } else {
                        i_ = mark;
                    }
                }
                out += Text::fromCodePoint(unit);
                break;
            }
            default:
                if (escaped >= '0' && escaped <= '7') {
                    char32_t value = static_cast<char32_t>(escaped - '0');
                    for (int digits = 1; digits < 3 && !atEnd() && text_[i_] >= '0' && text_[i_] <= '7';
                         ++digits, ++i_) {
                        value = value * 8 + static_cast<char32_t>(text_[i_] - '0');
                    }
                    out += Text::fromCodePoint(value);
                } else {
                    out.push_back(escaped); // \" \\ \' and any other character stand for themselves
                }
                break;
            }
        }
    }

    std::string_view text_;
    std::size_t i_ = 0;
};

// The text of a strings file as UTF-8: UTF-16 when a byte-order mark says so, else UTF-8 (its mark
// dropped); ill-formed sequences become U+FFFD.
std::string decodedText(std::string_view bytes) {
    const bool little = bytes.starts_with("\xFF\xFE");
    const bool big = bytes.starts_with("\xFE\xFF");
    if (little || big) {
        std::u16string units;
        units.reserve(bytes.size() / 2);
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const auto first = static_cast<unsigned char>(bytes[i]);
            const auto second = static_cast<unsigned char>(bytes[i + 1]);
            units.push_back(static_cast<char16_t>(little ? (second << 8) | first : (first << 8) | second));
        }
        return Text::fromUtf16(units);
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    return Text::decodeUtf8Lossy(bytes);
}

} // namespace

LinuxBundles::LinuxBundles(PreferredLanguages preferredLanguages)
    : preferredLanguages_(std::move(preferredLanguages)) {}

std::optional<PropertyDictionary> LinuxBundles::infoDictionary(const std::string& bundlePath) const {
    if (bundlePath.empty()) {
        return std::nullopt;
    }
    auto value = readPropertyList(withoutTrailingSlashes(bundlePath) + "/Contents/Info.plist");
    if (!value || !value->isDictionary()) {
        return std::nullopt;
    }
    return std::move(*value->asDictionary());
}

std::optional<PropertyDictionary> LinuxBundles::localizedInfoDictionary(const std::string& bundlePath) const {
    if (bundlePath.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> preferred;
    if (preferredLanguages_) {
        preferred = preferredLanguages_();
    } else if (hasPlatform()) {
        preferred = platform().locale().current().preferredLanguages;
    }
    const std::string resources = withoutTrailingSlashes(bundlePath) + "/Contents/Resources/";
    for (const auto& folder : localizationFolders(preferred)) {
        auto bytes =
            PosixFiles::read(resources + folder + ".lproj/InfoPlist.strings", maximumPropertyListSize);
        if (!bytes) {
            continue;
        }
        if (auto strings = decodeStrings(*bytes)) {
            return strings;
        }
    }
    return std::nullopt;
}

std::optional<PropertyValue> LinuxBundles::readPropertyList(const std::string& path) const {
    auto bytes = PosixFiles::read(path, maximumPropertyListSize);
    if (!bytes) {
        return std::nullopt;
    }
    return PropertyListCoding::decode(*bytes);
}

std::vector<std::string>
LinuxBundles::localizationFolders(const std::vector<std::string>& preferredLanguages) {
    std::vector<std::string> folders;
    auto addLanguage = [&folders](std::string_view tag) {
        if (!isSafeLanguageTag(tag)) {
            return;
        }
        std::vector<std::string> subtags;
        for (auto& piece : Text::split(tag, "-")) {
            for (auto& part : Text::split(piece, "_")) {
                if (!part.empty()) {
                    subtags.push_back(std::move(part));
                }
            }
        }
        for (std::size_t count = subtags.size(); count > 0; --count) {
            const std::vector<std::string> head(subtags.begin(),
                                                subtags.begin() + static_cast<std::ptrdiff_t>(count));
            appendOnce(folders, Text::join(head, "-"));
            appendOnce(folders, Text::join(head, "_"));
        }
        if (!subtags.empty()) {
            if (const char* legacy = legacyFolderName(subtags.front())) {
                appendOnce(folders, legacy);
            }
        }
    };
    for (const auto& tag : preferredLanguages) {
        addLanguage(tag);
    }
    addLanguage("en");
    appendOnce(folders, "Base");
    return folders;
}

std::optional<PropertyDictionary> LinuxBundles::decodeStrings(const std::string& bytes) {
    const std::string_view start = std::string_view(bytes).substr(0, 64);
    const auto first = start.find_first_not_of(" \t\r\n");
    if (start.starts_with("bplist") || (first != std::string_view::npos && start[first] == '<')) {
        auto value = PropertyListCoding::decode(bytes);
        if (!value || !value->isDictionary()) {
            return std::nullopt;
        }
        return std::move(*value->asDictionary());
    }
    return StringsReader(decodedText(bytes)).read();
}

} // namespace velto
