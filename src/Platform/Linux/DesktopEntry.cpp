#include "Platform/Linux/DesktopEntry.hpp"

#include "Base/Text.hpp"

#include <sys/stat.h>
#include <unistd.h>

namespace velto {

namespace {

constexpr std::string_view mainGroup = "[Desktop Entry]";

bool isKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

std::string_view trimmedSpaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// A locale without its ".ENCODING" part, which plays no part in matching.
std::string withoutEncoding(std::string_view locale) {
    const auto dot = locale.find('.');
    if (dot == std::string_view::npos) {
        return std::string(locale);
    }
    const auto at = locale.find('@', dot);
    std::string result(locale.substr(0, dot));
    if (at != std::string_view::npos) {
        result += locale.substr(at);
    }
    return result;
}

// \s \n \t \r \\ of string values; any other backslash stays as it is.
std::string unescaped(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out.push_back(value[i]);
            continue;
        }
        switch (value[i + 1]) {
        case 's':
            out.push_back(' ');
            break;
        case 'n':
            out.push_back('\n');
            break;
        case 't':
            out.push_back('\t');
            break;
        case 'r':
            out.push_back('\r');
            break;
        case '\\':
            out.push_back('\\');
            break;
        default:
            out.push_back('\\');
            out.push_back(value[i + 1]);
            break;
        }
        ++i;
    }
    return out;
}

bool booleanValue(std::string_view value) {
    return value == "true" || value == "1";
}

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool isAsciiLetters(std::string_view text) {
    for (char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            return false;
        }
    }
    return !text.empty();
}

bool isAsciiDigits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return !text.empty();
}

std::string asciiLowercased(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string asciiUppercased(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

const std::string* matchedName(const std::map<std::string, std::string>& names, std::string_view locale) {
    const std::string bare = withoutEncoding(locale);
    const auto at = bare.find('@');
    const std::string modifier = at == std::string::npos ? "" : bare.substr(at);
    const std::string withoutModifier = bare.substr(0, at);
    const auto underscore = withoutModifier.find('_');
    const std::string language = withoutModifier.substr(0, underscore);
    std::vector<std::string> candidates;
    if (underscore != std::string::npos && !modifier.empty()) {
        candidates.push_back(withoutModifier + modifier);
    }
    if (underscore != std::string::npos) {
        candidates.push_back(withoutModifier);
    }
    if (!modifier.empty()) {
        candidates.push_back(language + modifier);
    }
    candidates.push_back(language);
    for (const auto& candidate : candidates) {
        if (candidate.empty()) {
            continue;
        }
        if (auto it = names.find(candidate); it != names.end()) {
            return &it->second;
        }
    }
    return nullptr;
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::parse(std::string_view bytes) {
    DesktopEntry entry;
    std::map<std::string, std::string, std::less<>> values;
    bool inMain = false;
    bool sawMain = false;
    bool done = false;
    std::size_t start = 0;
    while (start < bytes.size() && !done) {
        auto end = bytes.find('\n', start);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::string_view content = trimmedSpaces(line);
        if (content.empty() || content.front() == '#') {
            continue;
        }
        if (content.front() == '[') {
            if (content.back() != ']') {
                return std::nullopt;
            }
            if (content == mainGroup) {
                if (sawMain) {
                    return std::nullopt;
                }
                sawMain = inMain = true;
            } else if (inMain) {
                done = true; // the groups after it hold actions and extensions, not read here
            } else {
                return std::nullopt; // the main group comes first
            }
            continue;
        }
        if (!inMain || !Text::isValidUtf8(line)) {
            return std::nullopt;
        }
        const auto equals = content.find('=');
        if (equals == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view key = trimmedSpaces(content.substr(0, equals));
        const std::string_view value = trimmedSpaces(content.substr(equals + 1));
        std::string_view base = key;
        std::optional<std::string_view> locale;
        if (const auto bracket = key.find('['); bracket != std::string_view::npos) {
            if (key.back() != ']' || bracket + 2 >= key.size()) {
                return std::nullopt;
            }
            base = key.substr(0, bracket);
            locale = key.substr(bracket + 1, key.size() - bracket - 2);
            if (locale->find_first_of("[]") != std::string_view::npos) {
                return std::nullopt;
            }
        }
        if (base.empty()) {
            return std::nullopt;
        }
        for (char c : base) {
            if (!isKeyCharacter(c)) {
                return std::nullopt;
            }
        }
        // Spaces around "=" are not part of the value; one meant to be there is written "\\s".
        const std::string_view trimmedValue = value;
        if (locale) {
            if (base == "Name") {
                entry.localizedNames.try_emplace(withoutEncoding(*locale), unescaped(trimmedValue));
            }
            continue;
        }
        values.try_emplace(std::string(base), std::string(trimmedValue)); // the first of a repeated key holds
    }
    if (!sawMain) {
        return std::nullopt;
    }
    auto find = [&values](std::string_view key) -> const std::string* {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    };
    const auto* type = find("Type");
    const auto* name = find("Name");
    if (!type || *type != "Application" || !name) {
        return std::nullopt;
    }
    entry.name = unescaped(*name);
    if (const auto* value = find("NoDisplay")) {
        entry.noDisplay = booleanValue(*value);
    }
    if (const auto* value = find("Hidden")) {
        entry.hidden = booleanValue(*value);
    }
    if (const auto* value = find("Exec")) {
        entry.exec = unescaped(*value);
    }
    if (const auto* value = find("TryExec")) {
        entry.tryExec = unescaped(*value);
    }
    if (const auto* value = find("Icon")) {
        entry.icon = unescaped(*value);
    }
    if (const auto* value = find("StartupWMClass")) {
        entry.startupWMClass = unescaped(*value);
    }
    if (const auto* value = find("MimeType")) {
        entry.mimeTypes = splitList(*value);
    }
    if (const auto* value = find("Categories")) {
        entry.categories = splitList(*value);
    }
    if (find("X-GNOME-Settings-Panel")) {
        entry.isSettingsPanel = true;
    }
    for (const char* key : {"X-KDE-ServiceTypes", "X-KDE-ParentApp"}) {
        if (const auto* value = find(key)) {
            for (const auto& item : splitList(*value)) {
                if (item == "KCModule" || item == "kcontrol" || item == "systemsettings") {
                    entry.isSettingsPanel = true;
                }
            }
        }
    }
    return entry;
}

std::vector<std::string> DesktopEntry::splitList(std::string_view value) {
    std::vector<std::string> items;
    std::string current;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == ';') {
            current.push_back(';');
            ++i;
        } else if (value[i] == ';') {
            if (!current.empty()) {
                items.push_back(unescaped(current));
            }
            current.clear();
        } else {
            current.push_back(value[i]);
        }
    }
    if (!current.empty()) {
        items.push_back(unescaped(current));
    }
    return items;
}

std::string DesktopEntry::localizedName(std::string_view locale) const {
    const auto* found = matchedName(localizedNames, locale);
    return found ? *found : name;
}

std::string DesktopEntry::localizedName(const std::vector<std::string>& languageTags) const {
    for (const auto& tag : languageTags) {
        const std::string locale = posixLocale(tag);
        if (locale.empty()) {
            continue;
        }
        if (const auto* found = matchedName(localizedNames, locale)) {
            return *found;
        }
    }
    return name;
}

std::string DesktopEntry::posixLocale(std::string_view languageTag) {
    if (languageTag.find_first_of("@.") != std::string_view::npos ||
        (languageTag.find('_') != std::string_view::npos &&
         languageTag.find('-') == std::string_view::npos)) {
        return std::string(languageTag);
    }
    std::vector<std::string> subtags = Text::split(languageTag, "-");
    if (subtags.empty() || !isAsciiLetters(subtags.front())) {
        return {};
    }
    std::string language = asciiLowercased(subtags.front());
    std::string country;
    std::string modifier;
    for (std::size_t i = 1; i < subtags.size(); ++i) {
        const std::string& subtag = subtags[i];
        if (subtag.size() == 1) {
            break; // extensions and private use: nothing the entries name
        }
        if (subtag.size() == 4 && isAsciiLetters(subtag)) {
            const std::string script = asciiLowercased(subtag);
            if (script == "latn") {
                modifier = "latin";
            } else if (script == "cyrl") {
                modifier = "cyrillic";
            }
        } else if ((subtag.size() == 2 && isAsciiLetters(subtag)) ||
                   (subtag.size() == 3 && isAsciiDigits(subtag))) {
            if (country.empty()) {
                country = asciiUppercased(subtag);
            }
        }
    }
    std::string locale = language;
    if (!country.empty()) {
        locale += "_" + country;
    }
    if (!modifier.empty()) {
        locale += "@" + modifier;
    }
    return locale;
}

std::optional<std::vector<std::string>> DesktopEntry::splitExec(std::string_view exec,
                                                                const std::string* target) {
    std::vector<std::string> arguments;
    bool targetPlaced = false;
    std::string current;
    bool inArgument = false; // something was written: a character, a quote, a kept "%"
    auto finish = [&] {
        if (inArgument) {
            arguments.push_back(std::move(current));
        }
        current.clear();
        inArgument = false;
    };
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            finish();
        } else if (c == '"') {
            inArgument = true;
            for (++i;; ++i) {
                if (i >= exec.size()) {
                    return std::nullopt;
                }
                const char q = exec[i];
                if (q == '"') {
                    break;
                }
                if (q == '\\' && i + 1 < exec.size() &&
                    (exec[i + 1] == '"' || exec[i + 1] == '`' || exec[i + 1] == '$' || exec[i + 1] == '\\')) {
                    current.push_back(exec[++i]);
                } else if (q == '%') {
                    if (i + 1 >= exec.size()) {
                        return std::nullopt;
                    }
                    if (exec[i + 1] == '%') {
                        current.push_back('%');
                    } else if (std::string_view("fFuUickdDnNvm").find(exec[i + 1]) ==
                               std::string_view::npos) {
                        return std::nullopt;
                    }
                    ++i;
                } else {
                    current.push_back(q);
                }
            }
        } else if (c == '\\') {
            if (i + 1 >= exec.size()) {
                return std::nullopt;
            }
            current.push_back(exec[++i]);
            inArgument = true;
        } else if (c == '%') {
            if (i + 1 >= exec.size()) {
                return std::nullopt;
            }
            const char code = exec[++i];
            if (code == '%') {
                current.push_back('%');
                inArgument = true;
            } else if (target && !targetPlaced &&
                       std::string_view("fFuU").find(code) != std::string_view::npos) {
                // The one file or URL, as an argument of its own: never split, never read by a shell.
                current += *target;
                inArgument = true;
                targetPlaced = true;
            } else if (std::string_view("fFuUickdDnNvm").find(code) != std::string_view::npos) {
                // nothing to put in: no files, URLs or the like are passed on
            } else {
                return std::nullopt;
            }
        } else {
            current.push_back(c);
            inArgument = true;
        }
    }
    finish();
    if (arguments.empty() || arguments.front().empty()) {
        return std::nullopt;
    }
    if (target && !targetPlaced) {
        arguments.push_back(*target);
    }
    return arguments;
}

std::optional<std::string> DesktopEntry::findProgram(const std::string& program,
                                                     std::string_view searchPath) {
    if (program.empty() || program.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    if (program.front() == '/') {
        return isExecutableFile(program) ? std::optional<std::string>(program) : std::nullopt;
    }
    if (program.find('/') != std::string::npos) {
        return std::nullopt; // relative to what folder? none is the right one
    }
    for (const auto& directory : Text::split(searchPath, ":")) {
        // An empty or relative entry would mean the current folder, which is whatever it happens to be.
        if (directory.empty() || directory.front() != '/') {
            continue;
        }
        std::string candidate = directory;
        if (candidate.back() != '/') {
            candidate += '/';
        }
        candidate += program;
        if (isExecutableFile(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace velto
