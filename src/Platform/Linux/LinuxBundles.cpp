#include "Platform/Linux/LinuxBundles.hpp"

#include "Base/Text.hpp"
#include "Platform/Linux/DesktopEntry.hpp"
#include "Platform/Linux/PosixFiles.hpp"
#include "Platform/Linux/PropertyListCoding.hpp"
#include "Platform/Platform.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

#include <sys/stat.h>

namespace velto {

namespace {

constexpr std::size_t maximumPropertyListSize = 8u << 20;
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

// --- Desktop entries ------------------------------------------------------------------------------------

constexpr std::size_t maximumDesktopEntrySize = 1u << 20;
constexpr std::string_view desktopSuffix = ".desktop";
// What a search path is without PATH: the C library's own choice.
constexpr const char* defaultSearchPath = "/bin:/usr/bin";

std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) {
        return std::nullopt;
    }
    return std::string(value);
}

bool isDesktopEntryName(std::string_view name) {
    return name.size() > desktopSuffix.size() && name.ends_with(desktopSuffix) && name.front() != '.';
}

// The names in a folder, sorted so that a listing does not depend on the order the folder keeps them in;
// nothing when it cannot be read.
std::vector<std::filesystem::directory_entry> sortedEntries(const std::string& folder) {
    std::vector<std::filesystem::directory_entry> entries;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        entries.push_back(*it);
    }
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    return entries;
}

// The desktop-file id of an entry: its path below the applications folder holding it, "/" made "-".
std::string desktopFileIdentifier(const std::string& path) {
    for (auto folder : LinuxBundles::applicationFolders()) {
        folder = withoutTrailingSlashes(std::move(folder)) + "/";
        if (path.size() > folder.size() && path.starts_with(folder)) {
            std::string id = path.substr(folder.size());
            std::replace(id.begin(), id.end(), '/', '-');
            return id;
        }
    }
    // An entry outside them all: below the nearest folder named applications, else its file name.
    const auto marker = path.rfind("/applications/");
    std::string id = marker == std::string::npos
                         ? path.substr(path.rfind('/') + 1)
                         : path.substr(marker + std::string_view("/applications/").size());
    std::replace(id.begin(), id.end(), '/', '-');
    return id;
}

} // namespace

LinuxBundles::LinuxBundles(PreferredLanguages preferredLanguages)
    : preferredLanguages_(std::move(preferredLanguages)) {}

std::vector<std::string> LinuxBundles::currentPreferredLanguages() const {
    if (preferredLanguages_) {
        return preferredLanguages_();
    }
    if (hasPlatform()) {
        return platform().locale().current().preferredLanguages;
    }
    return {};
}

std::vector<std::string> LinuxBundles::applicationFolders() {
    std::vector<std::string> folders;
    auto add = [&folders](const std::string& dataFolder) {
        if (dataFolder.empty() || dataFolder.front() != '/') {
            return;
        }
        appendOnce(folders, withoutTrailingSlashes(dataFolder) + "/applications");
    };
    if (auto home = environmentValue("XDG_DATA_HOME"); home && home->front() == '/') {
        add(*home);
    } else if (auto user = environmentValue("HOME")) {
        add(*user + "/.local/share");
    }
    for (const auto& folder :
         Text::split(environmentValue("XDG_DATA_DIRS").value_or("/usr/local/share:/usr/share"), ":")) {
        add(folder);
    }
    return folders;
}

std::vector<std::string> LinuxBundles::platformApplicationPaths() const {
    std::vector<std::string> paths;
    std::set<std::string> identifiers;
    auto consider = [&](const std::filesystem::directory_entry& entry, const std::string& identifier) {
        std::error_code error;
        if (entry.is_regular_file(error) && identifiers.insert(identifier).second) {
            paths.push_back(entry.path().string());
        }
    };
    for (const auto& folder : applicationFolders()) {
        for (const auto& entry : sortedEntries(folder)) {
            const std::string name = entry.path().filename().string();
            std::error_code error;
            if (isDesktopEntryName(name)) {
                consider(entry, name);
            } else if (!name.starts_with(".") && entry.is_directory(error)) {
                for (const auto& inner : sortedEntries(entry.path().string())) {
                    const std::string innerName = inner.path().filename().string();
                    if (isDesktopEntryName(innerName)) {
                        consider(inner, name + "-" + innerName);
                    }
                }
            }
        }
    }
    return paths;
}

bool LinuxBundles::isSettingsPanel(const DesktopEntry& entry) {
    if (entry.hidden) {
        return false;
    }
    if (entry.isSettingsPanel) {
        return true;
    }
    static const std::set<std::string> mainCategories = {"AudioVideo", "Audio",   "Video",    "Development",
                                                         "Education",  "Game",    "Graphics", "Network",
                                                         "Office",     "Science", "Utility"};
    bool settings = false;
    for (const auto& category : entry.categories) {
        if (mainCategories.count(category)) {
            return false;
        }
        settings = settings || category == "Settings";
    }
    return settings;
}

std::vector<std::string> LinuxBundles::platformSettingsPanelPaths() const {
    std::vector<std::string> panels;
    const auto searchPath = environmentValue("PATH").value_or(defaultSearchPath);
    for (const auto& path : platformApplicationPaths()) {
        auto bytes = PosixFiles::read(path, maximumDesktopEntrySize);
        auto entry = bytes ? DesktopEntry::parse(*bytes) : std::nullopt;
        if (entry && isSettingsPanel(*entry) &&
            (!entry->tryExec || DesktopEntry::findProgram(*entry->tryExec, searchPath))) {
            panels.push_back(path);
        }
    }
    return panels;
}

std::optional<PropertyDictionary> LinuxBundles::desktopEntryDictionary(const std::string& path) const {
    auto bytes = PosixFiles::read(path, maximumDesktopEntrySize);
    if (!bytes) {
        return std::nullopt;
    }
    auto entry = DesktopEntry::parse(*bytes);
    if (!entry) {
        return std::nullopt;
    }
    bool hidden = entry->noDisplay || entry->hidden;
    if (!hidden && entry->tryExec) {
        // Only looked for, never run: the entry names a program that may be anything.
        hidden =
            !DesktopEntry::findProgram(*entry->tryExec, environmentValue("PATH").value_or(defaultSearchPath));
    }
    std::string identifier = desktopFileIdentifier(path);
    identifier.resize(identifier.size() - desktopSuffix.size());
    PropertyDictionary dictionary{
        {"CFBundleName", entry->localizedName(currentPreferredLanguages())},
        {"CFBundleIdentifier", std::move(identifier)},
        {"LSBackgroundOnly", hidden},
    };
    if (entry->icon && !entry->icon->empty()) {
        dictionary.insert_or_assign("VeltoIconName", PropertyValue(*entry->icon));
    }
    return dictionary;
}

std::optional<PropertyDictionary> LinuxBundles::infoDictionary(const std::string& bundlePath) const {
    if (bundlePath.empty()) {
        return std::nullopt;
    }
    if (isDesktopEntryName(bundlePath.substr(bundlePath.rfind('/') + 1))) {
        return desktopEntryDictionary(bundlePath);
    }
    auto value = readPropertyList(withoutTrailingSlashes(bundlePath) + "/Contents/Info.plist");
    if (!value || !value->isDictionary()) {
        return std::nullopt;
    }
    return std::move(*value->asDictionary());
}

std::optional<Bundles::Stamp> LinuxBundles::infoDictionaryStamp(const std::string& bundlePath) const {
    if (bundlePath.empty() || isDesktopEntryName(bundlePath.substr(bundlePath.rfind('/') + 1))) {
        return std::nullopt;
    }
    struct stat status {};
    const std::string path = withoutTrailingSlashes(bundlePath) + "/Contents/Info.plist";
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    const auto modified =
        std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec);
    return Stamp{std::chrono::system_clock::time_point(
                     std::chrono::duration_cast<std::chrono::system_clock::duration>(modified)),
                 static_cast<std::uint64_t>(status.st_size)};
}

std::optional<PropertyDictionary> LinuxBundles::localizedInfoDictionary(const std::string& bundlePath) const {
    if (bundlePath.empty()) {
        return std::nullopt;
    }
    const std::vector<std::string> preferred = currentPreferredLanguages();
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
