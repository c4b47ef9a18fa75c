#include "Model/Bang.hpp"

#include "Base/Json.hpp"
#include "Base/Text.hpp"
#include "Base/Uuid.hpp"
#include "Platform/Platform.hpp"

#include <algorithm>
#include <map>

namespace velto {

namespace {

constexpr std::string_view queryPlaceholder = "{query}";
constexpr std::string_view clipboardPlaceholder = "{clipboard}";

std::string replacingAll(std::string text, std::string_view placeholder, const std::string& replacement) {
    std::size_t at = 0;
    while ((at = text.find(placeholder, at)) != std::string::npos) {
        text.replace(at, placeholder.size(), replacement);
        at += replacement.size();
    }
    return text;
}

// A keyword the settings flag as unusable: blank once trimmed, or still holding a space.
bool isMalformedKeyword(const std::string& keyword) {
    const std::string trimmed = Text::trimSpaces(keyword);
    return trimmed.empty() || trimmed.find(' ') != std::string::npos;
}

} // namespace

Bang::Bang() : id_(Uuid::random()) {}

Bang::Bang(std::string keyword, std::string name, std::string urlTemplate)
    : keyword(std::move(keyword)), name(std::move(name)), urlTemplate(std::move(urlTemplate)),
      id_(Uuid::random()) {}

Bang::Bang(std::string keyword, std::string name, std::string urlTemplate, std::string id)
    : keyword(std::move(keyword)), name(std::move(name)), urlTemplate(std::move(urlTemplate)),
      id_(std::move(id)) {}

std::optional<Bang::Match> Bang::match(std::string_view query, const std::vector<Bang>& bangs) {
    const std::string trimmed = Text::trimSpaces(query);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    struct Candidate {
        const Bang* bang;
        std::size_t length;
    };
    std::vector<Candidate> sorted;
    sorted.reserve(bangs.size());
    for (const Bang& bang : bangs) {
        sorted.push_back({&bang, Text::characterCount(bang.keyword)});
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Candidate& a, const Candidate& b) { return a.length > b.length; });

    const std::size_t queryLength = Text::characterCount(trimmed);
    const std::string lowerQuery = Text::lowercased(trimmed);
    for (const Candidate& candidate : sorted) {
        const Bang& bang = *candidate.bang;
        if (bang.keyword.empty()) {
            continue;
        }
        if (Text::caseInsensitiveEqual(trimmed, bang.keyword)) {
            return Match{bang, ""};
        }
        // Only a plain space separates the keyword from its terms: "g\trust" is no search for "rust".
        if (candidate.length < queryLength &&
            Text::hasPrefix(lowerQuery, Text::lowercased(bang.keyword) + " ")) {
            return Match{bang, Text::trimSpaces(Text::dropCharacters(trimmed, candidate.length))};
        }
    }
    return std::nullopt;
}

std::optional<Url> Bang::url(std::string_view argument, std::optional<std::string> clipboard) const {
    std::string text = urlTemplate;
    if (text.find(queryPlaceholder) != std::string::npos) {
        text = replacingAll(std::move(text), queryPlaceholder, PercentEncoding::encodeUnreserved(argument));
    }
    if (text.find(clipboardPlaceholder) != std::string::npos) {
        if (!clipboard) {
            clipboard = platform().pasteboard().string();
        }
        text = replacingAll(std::move(text), clipboardPlaceholder,
                            PercentEncoding::encodeUnreserved(clipboard.value_or("")));
    }
    return Url::parse(text);
}

const std::vector<Bang>& Bang::starters() {
    static const std::vector<Bang> bangs = {
        Bang("g", "Google", "https://www.google.com/search?q={query}"),
        Bang("d", "DuckDuckGo", "https://duckduckgo.com/?q={query}"),
        Bang("w", "Wikipedia", "https://en.wikipedia.org/w/index.php?search={query}"),
        Bang("gh", "GitHub", "https://github.com/search?q={query}"),
        Bang("yt", "YouTube", "https://www.youtube.com/results?search_query={query}"),
        Bang("map", "Apple Maps", "https://maps.apple.com/?q={query}"),
    };
    return bangs;
}

std::vector<std::string> Bang::problems(const std::vector<Bang>& bangs) {
    std::vector<std::string> messages;
    if (std::any_of(bangs.begin(), bangs.end(),
                    [](const Bang& b) { return isMalformedKeyword(b.keyword); })) {
        messages.emplace_back("a keyword is blank or contains a space");
    }
    // Keys in composed form, so that canonically equal keywords count as the same; the map's byte order of
    // UTF-8 is the order of code points.
    std::map<std::string, int> occurrences;
    for (const Bang& bang : bangs) {
        if (!isMalformedKeyword(bang.keyword)) {
            ++occurrences[Text::nfc(Text::lowercased(bang.keyword))];
        }
    }
    std::vector<std::string> repeated;
    for (const auto& [keyword, count] : occurrences) {
        if (count > 1) {
            repeated.push_back(keyword);
        }
    }
    if (!repeated.empty()) {
        messages.push_back(Text::join(repeated, ", ") + " appear more than once");
    }
    return messages;
}

std::string Bang::encodeList(const std::vector<Bang>& bangs) {
    Json::Value list = Json::Value::array();
    for (const Bang& bang : bangs) {
        list.push_back({{"keyword", bang.keyword},
                        {"name", bang.name},
                        {"template", bang.urlTemplate},
                        {"id", bang.id()}});
    }
    return Json::dump(list);
}

std::optional<std::vector<Bang>> Bang::decodeList(std::string_view json) {
    const auto parsed = Json::parse(json);
    if (!parsed || !parsed->is_array()) {
        return std::nullopt;
    }
    std::vector<Bang> bangs;
    bangs.reserve(parsed->size());
    for (const Json::Value& element : *parsed) {
        auto keyword = Json::string(element, "keyword");
        auto name = Json::string(element, "name");
        auto urlTemplate = Json::string(element, "template");
        auto id = Json::string(element, "id");
        if (!keyword || !name || !urlTemplate || !id || !Uuid::isValid(*id)) {
            return std::nullopt;
        }
        // Identifiers are compared as text, so one written in lower case is taken in the upper case we write.
        bangs.emplace_back(std::move(*keyword), std::move(*name), std::move(*urlTemplate),
                           Text::uppercased(*id));
    }
    return bangs;
}

} // namespace velto
