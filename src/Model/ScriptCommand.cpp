#include "Model/ScriptCommand.hpp"

#include "Base/Text.hpp"
#include "Platform/Platform.hpp"

#include <algorithm>
#include <map>

namespace velto {

namespace {

constexpr std::string_view headerPrefix = "velto.";
constexpr const char* defaultSymbol = "terminal.fill";

// The byte length of the line break starting at text[i], or 0 when none starts there. Input is valid UTF-8,
// so the bytes of NEL, LS and PS cannot occur inside another character.
std::size_t lineBreakLength(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r') {
        return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    }
    if (c == '\n' || c == '\v' || c == '\f') {
        return 1;
    }
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) {
        return 2;
    }
    if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80) {
        const auto last = static_cast<unsigned char>(text[i + 2]);
        if (last == 0xA8 || last == 0xA9) {
            return 3;
        }
    }
    return 0;
}

// Where the first ":" that is a character of its own (not the base of a combined character) starts.
std::optional<std::size_t> firstColon(std::string_view text, std::size_t from) {
    const std::string_view rest = text.substr(from);
    if (rest.find(':') == std::string_view::npos) {
        return std::nullopt;
    }
    for (const auto& range : Text::characterRanges(rest)) {
        if (range.length == 1 && rest[range.offset] == ':') {
            return from + range.offset;
        }
    }
    return std::nullopt;
}

// The key and value of one header line, or none when the line carries none (no prefix, no colon, empty
// value).
struct HeaderEntry {
    std::string key;
    std::string value;
};

std::optional<HeaderEntry> headerEntry(const std::string& comment) {
    // Only ASCII letters lower-case to the prefix's letters, so a match is the comment's first six bytes.
    if (!Text::hasPrefixCaseInsensitive(comment, headerPrefix)) {
        return std::nullopt;
    }
    auto colon = firstColon(comment, headerPrefix.size());
    if (!colon) {
        return std::nullopt;
    }
    HeaderEntry entry;
    entry.key = Text::lowercased(Text::trimSpaces(
        std::string_view(comment).substr(headerPrefix.size(), *colon - headerPrefix.size())));
    entry.value = Text::trimSpaces(std::string_view(comment).substr(*colon + 1));
    if (entry.value.empty()) {
        return std::nullopt;
    }
    return entry;
}

std::string lastPathComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool isSymbolNameScalar(char32_t scalar) {
    return scalar == '.' || Text::isLowercaseLetter(scalar) || Text::isDecimalDigit(scalar);
}

} // namespace

std::optional<ScriptCommand::Argument> ScriptCommand::argumentFromRawValue(std::string_view raw) {
    for (auto argument : {Argument::none, Argument::optional, Argument::required}) {
        if (raw == rawValue(argument)) {
            return argument;
        }
    }
    return std::nullopt;
}

const char* ScriptCommand::rawValue(Argument argument) {
    switch (argument) {
    case Argument::none:
        return "none";
    case Argument::optional:
        return "optional";
    case Argument::required:
        return "required";
    }
    return "none";
}

std::string ScriptCommand::fileName() const {
    return lastPathComponent(url);
}

std::vector<std::string> ScriptCommand::splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (auto length = lineBreakLength(text, i)) {
            if (i > start) {
                lines.emplace_back(text.substr(start, i - start));
            }
            i += length;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) {
        lines.emplace_back(text.substr(start));
    }
    return lines;
}

std::string ScriptCommand::derivedName(std::string_view fileName) {
    std::string base(fileName);
    // A leading dot starts a hidden name, not an extension.
    if (auto dot = base.rfind('.'); dot != std::string::npos && dot > 0) {
        base.erase(dot);
    }
    std::replace(base.begin(), base.end(), '-', ' ');
    std::replace(base.begin(), base.end(), '_', ' ');
    // Capitalised as the user's language does it: a Turkish user's "istanbul" becomes "İstanbul". A header
    // read where no platform runs (a tool of its own) gets the root locale's rules.
    const std::string locale = hasPlatform() ? platform().locale().localeIdentifier() : std::string();
    return Text::capitalized(Text::trimSpaces(base), locale);
}

ScriptCommand ScriptCommand::parse(std::string_view header, const std::string& url) {
    std::map<std::string, std::string> values;
    for (const auto& rawLine : splitLines(header)) {
        const std::string line = Text::trimSpaces(rawLine);
        if (line.empty() || line.starts_with("#!")) {
            continue;
        }
        if (line.front() != '#') {
            break; // the first line of code ends the header
        }
        const auto textStart = std::min(line.find_first_not_of('#'), line.size());
        const std::string comment = Text::trimSpaces(std::string_view(line).substr(textStart));
        if (auto entry = headerEntry(comment)) {
            values[entry->key] = entry->value; // a later line wins
        }
    }

    auto value = [&](const char* key) -> std::optional<std::string> {
        if (auto it = values.find(key); it != values.end()) {
            return it->second;
        }
        return std::nullopt;
    };

    ScriptCommand command;
    command.url = url;
    if (auto name = value("name")) {
        command.name = std::move(*name);
    } else {
        command.name = derivedName(command.fileName());
    }
    if (auto keyword = value("keyword"); keyword && keyword->find(' ') == std::string::npos) {
        command.keyword = Text::lowercased(*keyword);
    }
    command.detail = value("description");
    command.icon = value("icon");
    if (auto argument = value("argument")) {
        command.argument = argumentFromRawValue(Text::lowercased(*argument)).value_or(Argument::none);
    }
    if (auto confirm = value("confirm")) {
        const std::string lowered = Text::lowercased(*confirm);
        command.confirm = lowered == "true" || lowered == "yes" || lowered == "1";
    }
    return command;
}

std::optional<ScriptCommand::Match> ScriptCommand::match(std::string_view query,
                                                         const std::vector<ScriptCommand>& commands) {
    const std::string trimmed = Text::trimSpaces(query);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    struct Candidate {
        const ScriptCommand* command;
        std::size_t length;
    };
    std::vector<Candidate> candidates;
    for (const auto& command : commands) {
        if (command.keyword) {
            candidates.push_back({&command, Text::characterCount(*command.keyword)});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.length > b.length; });

    const std::size_t queryLength = Text::characterCount(trimmed);
    const std::string loweredQuery = Text::lowercased(trimmed);
    for (const auto& candidate : candidates) {
        const std::string& keyword = *candidate.command->keyword;
        if (Text::caseInsensitiveEqual(trimmed, keyword)) {
            return Match{*candidate.command, ""};
        }
        if (queryLength > candidate.length &&
            Text::hasPrefix(loweredQuery, Text::lowercased(keyword) + " ")) {
            return Match{*candidate.command,
                         Text::trimSpaces(Text::dropCharacters(trimmed, candidate.length))};
        }
    }
    return std::nullopt;
}

LaunchItem::Icon ScriptCommand::launcherIcon() const {
    if (!icon || icon->empty()) {
        return LaunchItem::Icon::symbol(defaultSymbol);
    }
    const auto scalars = Text::toUtf32(*icon);
    if (std::all_of(scalars.begin(), scalars.end(), isSymbolNameScalar)) {
        return LaunchItem::Icon::symbol(*icon);
    }
    return LaunchItem::Icon::text(*icon);
}

} // namespace velto
