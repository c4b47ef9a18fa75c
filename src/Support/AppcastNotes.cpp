#include "Support/AppcastNotes.hpp"

#include "Base/Text.hpp"
#include "Base/Url.hpp"
#include "Platform/Platform.hpp"

// Debian's expat is built with DTD support; this declares its entity-amplification limits.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>
#include <unicode/locid.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace velto::AppcastNotes {

std::string Release::id() const {
    return version + ":" + build.value_or("");
}

namespace {

// --- Versions ----------------------------------------------------------------------------------------------

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Negative, zero or positive as a is less than, equal to or greater than b.
int compareVersions(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t endA = i;
            std::size_t endB = j;
            while (endA < a.size() && isDigit(a[endA])) {
                ++endA;
            }
            while (endB < b.size() && isDigit(b[endB])) {
                ++endB;
            }
            // Leading zeros add nothing to the value; then the longer run is the larger number.
            std::string_view runA = a.substr(i, endA - i);
            std::string_view runB = b.substr(j, endB - j);
            runA.remove_prefix(std::min(runA.find_first_not_of('0'), runA.size()));
            runB.remove_prefix(std::min(runB.find_first_not_of('0'), runB.size()));
            if (runA.size() != runB.size()) {
                return runA.size() < runB.size() ? -1 : 1;
            }
            if (int c = runA.compare(runB); c != 0) {
                return c;
            }
            i = endA;
            j = endB;
            continue;
        }
        // UTF-8 bytes order as their code points do.
        auto ca = static_cast<unsigned char>(a[i]);
        auto cb = static_cast<unsigned char>(b[j]);
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
        ++i;
        ++j;
    }
    if (i < a.size()) {
        return 1;
    }
    if (j < b.size()) {
        return -1;
    }
    return 0;
}

// --- Reading the document
// ------------------------------------------------------------------------------------

// The state of one reading, fed by expat's events.
struct Parser {
    std::vector<Release> releases;
    bool insideItem = false;
    std::string currentElement;
    std::string text;
    std::map<std::string, std::string> fields;
    std::string format = "html";

    static const char* attribute(const XML_Char** attributes, std::string_view name) {
        for (std::size_t k = 0; attributes[k] && attributes[k + 1]; k += 2) {
            if (name == attributes[k]) {
                return attributes[k + 1];
            }
        }
        return nullptr;
    }

    void start(std::string_view name, const XML_Char** attributes) {
        if (name == "item") {
            insideItem = true;
            fields.clear();
            format = "html";
            return;
        }
        if (!insideItem) {
            return;
        }
        currentElement = name;
        text.clear();
        if (name == "description") {
            const char* value = attribute(attributes, "upfeed:format");
            format = value ? value : "html";
        } else if (name == "enclosure") {
            // Only while no value is stored, so an element of the same name wins in whichever order they
            // come.
            for (const char* key : {"upfeed:version", "upfeed:shortVersionString"}) {
                const char* value = attribute(attributes, key);
                if (value && !fields.contains(key)) {
                    fields[key] = value;
                }
            }
        }
    }

    void end(std::string_view name) {
        if (name == "item") {
            insideItem = false;
            finishItem();
            return;
        }
        if (insideItem && name == currentElement) {
            fields[std::string(name)] = Text::trimWhitespaceAndNewlines(text);
            currentElement.clear();
        }
    }

    void characters(std::string_view data) {
        if (insideItem) {
            text += data;
        }
    }

    void finishItem() {
        const std::string* version = nullptr;
        if (auto it = fields.find("upfeed:shortVersionString"); it != fields.end()) {
            version = &it->second;
        } else if (auto title = fields.find("title"); title != fields.end()) {
            version = &title->second;
        }
        // An empty short version does not fall back to the title.
        if (!version || version->empty()) {
            return;
        }
        Release release;
        release.version = *version;
        if (auto it = fields.find("upfeed:version"); it != fields.end()) {
            release.build = it->second;
        }
        if (auto it = fields.find("pubDate"); it != fields.end()) {
            release.date = parseDate(it->second);
        }
        release.format = format;
        if (auto it = fields.find("description"); it != fields.end()) {
            release.notes = it->second;
        }
        releases.push_back(std::move(release));
    }
};

void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char** attributes) {
    static_cast<Parser*>(user)->start(name, attributes);
}

void XMLCALL onEnd(void* user, const XML_Char* name) {
    static_cast<Parser*>(user)->end(name);
}

void XMLCALL onCharacters(void* user, const XML_Char* data, int length) {
    static_cast<Parser*>(user)->characters(std::string_view(data, static_cast<std::size_t>(length)));
}

// How far internal entities may grow the document: expanded text at most this many times the bytes read,
// checked once the expansions pass the threshold. Ordinary feeds stay far below both.
constexpr float maximumAmplification = 4.0F;
constexpr unsigned long long amplificationThreshold = 1024 * 1024;

} // namespace

bool isNewer(std::string_view a, std::string_view b) {
    return compareVersions(a, b) > 0;
}

std::optional<std::chrono::sys_seconds> parseDate(std::string_view text) {
    static std::mutex mutex;
    static std::unique_ptr<icu::SimpleDateFormat> formatter = [] {
        UErrorCode status = U_ZERO_ERROR;
        auto made = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString("EEE, dd MMM yyyy HH:mm:ss Z"),
                                                            icu::Locale("en_US_POSIX"), status);
        if (U_FAILURE(status)) {
            return std::unique_ptr<icu::SimpleDateFormat>();
        }
        // A date that does not match the form is no date, not a guess.
        made->setLenient(false);
        return made;
    }();
    if (!formatter) {
        return std::nullopt;
    }
    icu::UnicodeString input =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::lock_guard lock(mutex);
    icu::ParsePosition position(0);
    UDate millis = formatter->parse(input, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) {
        return std::nullopt;
    }
    return std::chrono::sys_seconds(std::chrono::seconds(static_cast<long long>(millis / 1000.0)));
}

std::vector<Release> parse(std::string_view data) {
    Parser state;
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(
        XML_ParserCreate(nullptr), &XML_ParserFree);
    if (!parser) {
        return {};
    }
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), onStart, onEnd);
    XML_SetCharacterDataHandler(parser.get(), onCharacters);
    // No external DTD or entity is ever loaded; there is no handler that could fetch one.
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser.get(), maximumAmplification);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(parser.get(), amplificationThreshold);
    // Fed in slices, since expat takes an int length. A malformed or broken-off document stops the parse;
    // what was finished before stays.
    constexpr std::size_t slice = 1 << 20;
    std::size_t offset = 0;
    bool ok = true;
    while (ok && offset < data.size()) {
        std::size_t length = std::min(slice, data.size() - offset);
        ok = XML_Parse(parser.get(), data.data() + offset, static_cast<int>(length), XML_FALSE) ==
             XML_STATUS_OK;
        offset += length;
    }
    if (ok) {
        XML_Parse(parser.get(), nullptr, 0, XML_TRUE);
    }
    std::stable_sort(state.releases.begin(), state.releases.end(),
                     [](const Release& a, const Release& b) { return isNewer(a.version, b.version); });
    return std::move(state.releases);
}

std::optional<std::string> feedURL() {
    auto& p = platform();
    std::optional<std::string> text = p.userDefaults().string(feedURLKey);
    if (!text) {
        text = p.application().infoValue(feedURLKey);
    }
    if (!text) {
        return std::nullopt;
    }
    auto url = Url::parse(*text);
    if (!url || !url->host || url->host->empty()) {
        return std::nullopt;
    }
    std::string scheme = Text::lowercased(url->scheme);
    if (scheme != "http" && scheme != "https") {
        return std::nullopt;
    }
    return *text;
}

void fetch(int limit, std::function<void(FetchResult)> completion, const HttpLimits& limits) {
    auto url = feedURL();
    if (!url) {
        if (completion) {
            completion(FetchError::noFeedURL);
        }
        return;
    }
    platform().http().get(*url, limits, [limit, completion = std::move(completion)](HttpResponse response) {
        if (!completion) {
            return;
        }
        if (response.error) {
            completion(DownloadFailure{*response.error});
            return;
        }
        auto releases = parse(response.body);
        if (releases.size() > static_cast<std::size_t>(std::max(limit, 0))) {
            releases.resize(static_cast<std::size_t>(std::max(limit, 0)));
        }
        completion(std::move(releases));
    });
}

} // namespace velto::AppcastNotes
