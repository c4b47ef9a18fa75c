#include "Search/TimeZoneConversion.hpp"

#include "Base/Formatting.hpp"
#include "Base/Text.hpp"
#include "Search/ConversionsText.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace velto::TimeZoneConversion {

namespace {

using std::chrono::seconds;

const std::string hereLabel = "here";
const std::string youName = "you";

// The regions whose zones are named after a city.
constexpr std::array<std::string_view, 8> cityRegions{"Africa",    "America", "Asia",   "Atlantic",
                                                      "Australia", "Europe",  "Indian", "Pacific"};

struct AliasRow {
    std::string_view zone;
    std::vector<std::string_view> aliases;
};

// Names people type for places the zone database names by another city, and for countries with one zone.
const std::vector<AliasRow>& aliasTable() {
    static const std::vector<AliasRow> rows{
        {"America/Los_Angeles",
         {"San Francisco", "SF", "Silicon Valley", "San Jose", "San Diego", "Seattle", "Portland",
          "Las Vegas"}},
        {"America/New_York",
         {"NYC", "New York City", "Boston", "Washington", "Washington DC", "DC", "Philadelphia", "Atlanta",
          "Miami"}},
        {"America/Chicago", {"Austin", "Dallas", "Houston", "Minneapolis", "New Orleans"}},
        {"America/Sao_Paulo", {"São Paulo", "Rio", "Rio de Janeiro"}},
        {"Europe/London",
         {"Manchester", "Edinburgh", "Glasgow", "UK", "United Kingdom", "England", "Britain", "Scotland",
          "Wales"}},
        {"Europe/Berlin",
         {"Munich", "München", "Frankfurt", "Hamburg", "Cologne", "Köln", "Düsseldorf", "Dusseldorf",
          "Stuttgart", "Germany"}},
        {"Europe/Paris", {"Lyon", "Marseille", "France"}},
        {"Europe/Madrid", {"Barcelona", "Valencia", "Seville", "Spain"}},
        {"Europe/Rome", {"Milan", "Florence", "Venice", "Naples", "Italy"}},
        {"Europe/Zurich", {"Geneva", "Basel", "Bern", "Switzerland"}},
        {"Europe/Amsterdam", {"Rotterdam", "The Hague", "Netherlands", "Holland"}},
        {"Europe/Vienna", {"Austria"}},
        {"Europe/Brussels", {"Belgium"}},
        {"Europe/Copenhagen", {"Denmark"}},
        {"Europe/Stockholm", {"Sweden"}},
        {"Europe/Oslo", {"Norway"}},
        {"Europe/Helsinki", {"Finland"}},
        {"Europe/Warsaw", {"Krakow", "Kraków", "Poland"}},
        {"Europe/Prague", {"Czechia", "Czech Republic"}},
        {"Europe/Athens", {"Greece"}},
        {"Europe/Lisbon", {"Porto", "Portugal"}},
        {"Europe/Dublin", {"Ireland"}},
        {"Europe/Istanbul", {"Ankara", "Turkey", "Türkiye"}},
        {"Europe/Moscow", {"St Petersburg", "Saint Petersburg"}},
        {"Atlantic/Reykjavik", {"Iceland"}},
        {"Asia/Kolkata",
         {"Mumbai", "Bombay", "Delhi", "New Delhi", "Bangalore", "Bengaluru", "Chennai", "Hyderabad", "Pune",
          "India"}},
        {"Asia/Shanghai", {"Beijing", "Shenzhen", "Guangzhou", "China"}},
        {"Asia/Tokyo", {"Osaka", "Kyoto", "Yokohama", "Japan"}},
        {"Asia/Seoul", {"Busan", "Korea", "South Korea"}},
        {"Asia/Taipei", {"Taiwan"}},
        {"Asia/Bangkok", {"Thailand"}},
        {"Asia/Ho_Chi_Minh", {"Saigon", "Hanoi", "Vietnam"}},
        {"Asia/Manila", {"Philippines"}},
        {"Asia/Jerusalem", {"Tel Aviv", "Israel"}},
        {"Asia/Dubai", {"Abu Dhabi", "UAE"}},
        {"Asia/Singapore", {"Singapore"}},
        {"Africa/Cairo", {"Egypt"}},
        {"Africa/Johannesburg", {"Cape Town", "South Africa"}},
        {"Africa/Lagos", {"Nigeria"}},
        {"Africa/Nairobi", {"Kenya"}},
        {"Pacific/Auckland", {"Wellington", "New Zealand"}},
        {"America/Argentina/Buenos_Aires", {"Argentina"}},
        {"America/Bogota", {"Colombia"}},
        {"America/Lima", {"Peru"}},
        {"America/Santiago", {"Chile"}},
    };
    return rows;
}

const std::vector<std::vector<std::string_view>>& questionPrefixes() {
    static const std::vector<std::vector<std::string_view>> prefixes{
        {"what", "time", "is", "it", "in"},
        {"current", "time", "in"},
        {"time", "in"},
        {"time", "at"},
    };
    return prefixes;
}

bool isHereWord(std::string_view name) {
    return name == "here" || name == "local" || name == "my time" || name == "me";
}

std::vector<std::string> slice(const std::vector<std::string>& words, std::size_t begin, std::size_t end) {
    end = std::min(end, words.size());
    begin = std::min(begin, end);
    return {words.begin() + static_cast<std::ptrdiff_t>(begin),
            words.begin() + static_cast<std::ptrdiff_t>(end)};
}

bool beginsWith(const std::vector<std::string>& words, const std::vector<std::string_view>& prefix) {
    if (words.size() < prefix.size()) {
        return false;
    }
    for (std::size_t index = 0; index < prefix.size(); ++index) {
        if (words[index] != prefix[index]) {
            return false;
        }
    }
    return true;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string shortTime(const Zone& zone, Moment moment, const AnswerContext& context) {
    return Formatting::dateTime(zone.wallClock(moment), Formatting::DateStyle::shortTime, context.locale,
                                context.calendar);
}

Moment momentOf(const AnswerContext& context) {
    return std::chrono::floor<seconds>(context.now);
}

bool isLocal(const Place& candidate, const AnswerContext& context) {
    return candidate == localPlace(context);
}

} // namespace

std::optional<Zone> Zone::named(std::string_view identifier) {
    if (identifier.empty()) {
        return std::nullopt;
    }
    try {
        const date::time_zone* rules = date::locate_zone(identifier);
        if (!rules) {
            return std::nullopt;
        }
        return Zone(std::string(rules->name()), rules, seconds{0});
    } catch (const std::exception&) {
        // An unknown identifier, or a zone database that cannot be read.
        return std::nullopt;
    }
}

Zone Zone::fixed(seconds offset) {
    if (offset == seconds{0}) {
        return Zone("UTC", nullptr, offset);
    }
    const long long total = std::llabs(offset.count());
    char name[32];
    std::snprintf(name, sizeof name, "GMT%c%02lld%02lld", offset.count() < 0 ? '-' : '+', total / 3600,
                  (total % 3600) / 60);
    return Zone(name, nullptr, offset);
}

Zone Zone::local(const AnswerContext& context) {
    if (auto zone = named(context.timeZone)) {
        return *std::move(zone);
    }
    return fixed(seconds{0});
}

seconds Zone::offset(Moment moment) const {
    if (!rules_) {
        return fixedOffset_;
    }
    try {
        return rules_->get_info(moment).offset;
    } catch (const std::exception&) {
        return seconds{0};
    }
}

date::local_seconds Zone::wallClock(Moment moment) const {
    return date::local_seconds{moment.time_since_epoch() + offset(moment)};
}

Moment Zone::moment(date::local_seconds wallClock) const {
    if (!rules_) {
        return Moment{wallClock.time_since_epoch() - fixedOffset_};
    }
    try {
        // `first` is the only reading of a unique time, the period before the change for a time in a gap (so
        // the time moves forward by the gap) and the earlier of two readings for a repeated time.
        const date::local_info info = rules_->get_info(wallClock);
        return Moment{wallClock.time_since_epoch() - info.first.offset};
    } catch (const std::exception&) {
        return Moment{wallClock.time_since_epoch()};
    }
}

std::optional<Moment> Clock::date(const Zone& zone, Moment now) const {
    if (isNow) {
        return now;
    }
    const auto today = date::floor<date::days>(zone.wallClock(now));
    return zone.moment(date::local_seconds{today} + std::chrono::hours{hour} + std::chrono::minutes{minute});
}

const std::unordered_map<std::string, PlaceName>& places() {
    static const std::unordered_map<std::string, PlaceName> all = [] {
        std::unordered_map<std::string, PlaceName> made;
        std::vector<std::string> identifiers;
        try {
            for (const date::time_zone& zone : date::get_tzdb().zones) {
                identifiers.push_back(zone.name());
            }
        } catch (const std::exception&) {
            // No zone database: only the aliases remain, and they resolve to nothing.
        }
        std::sort(identifiers.begin(), identifiers.end());
        for (const std::string& identifier : identifiers) {
            const std::vector<std::string> components = Text::split(identifier, "/");
            if (components.size() < 2 ||
                std::find(cityRegions.begin(), cityRegions.end(), components.front()) == cityRegions.end()) {
                continue;
            }
            std::string display = ConversionsText::replacingAll(components.back(), "_", " ");
            std::string key = Text::lowercased(display);
            made.emplace(std::move(key), PlaceName{identifier, std::move(display)});
        }
        // A city of the database keeps its name over an alias that spells it the same.
        for (const AliasRow& row : aliasTable()) {
            for (std::string_view alias : row.aliases) {
                made.emplace(Text::lowercased(alias), PlaceName{std::string(row.zone), std::string(alias)});
            }
        }
        return made;
    }();
    return all;
}

const std::unordered_map<std::string, std::string>& abbreviations() {
    static const std::unordered_map<std::string, std::string> all{
        {"ADT", "America/Halifax"},
        {"AKDT", "America/Juneau"},
        {"AKST", "America/Juneau"},
        {"ART", "America/Argentina/Buenos_Aires"},
        {"AST", "America/Halifax"},
        {"BDT", "Asia/Dhaka"},
        {"BRST", "America/Sao_Paulo"},
        {"BRT", "America/Sao_Paulo"},
        {"BST", "Europe/London"},
        {"CAT", "Africa/Harare"},
        {"CDT", "America/Chicago"},
        {"CEST", "Europe/Paris"},
        {"CET", "Europe/Paris"},
        {"CLST", "America/Santiago"},
        {"CLT", "America/Santiago"},
        {"COT", "America/Bogota"},
        {"CST", "America/Chicago"},
        {"EAT", "Africa/Addis_Ababa"},
        {"EDT", "America/New_York"},
        {"EEST", "Europe/Athens"},
        {"EET", "Europe/Athens"},
        {"EST", "America/New_York"},
        {"GMT", "GMT"},
        {"GST", "Asia/Dubai"},
        {"HKT", "Asia/Hong_Kong"},
        {"HST", "Pacific/Honolulu"},
        {"ICT", "Asia/Bangkok"},
        {"IRST", "Asia/Tehran"},
        {"IST", "Asia/Kolkata"},
        {"JST", "Asia/Tokyo"},
        {"KST", "Asia/Seoul"},
        {"MDT", "America/Denver"},
        {"MSD", "Europe/Moscow"},
        {"MSK", "Europe/Moscow"},
        {"MST", "America/Denver"},
        {"NZDT", "Pacific/Auckland"},
        {"NZST", "Pacific/Auckland"},
        {"PDT", "America/Los_Angeles"},
        {"PET", "America/Lima"},
        {"PHT", "Asia/Manila"},
        {"PKT", "Asia/Karachi"},
        {"PST", "America/Los_Angeles"},
        {"SGT", "Asia/Singapore"},
        {"TRT", "Europe/Istanbul"},
        {"UTC", "UTC"},
        {"WAT", "Africa/Lagos"},
        {"WEST", "Europe/Lisbon"},
        {"WET", "Europe/Lisbon"},
        {"WIT", "Asia/Jakarta"},
    };
    return all;
}

bool isAmbiguousWord(std::string_view name) {
    static constexpr std::array<std::string_view, 17> words{
        "art", "cat",       "eat",    "pet",  "wit",     "west",   "wet",    "ast", "gst",
        "ict", "christmas", "easter", "wake", "reunion", "midway", "jersey", "man",
    };
    return std::find(words.begin(), words.end(), name) != words.end();
}

Place localPlace(const AnswerContext& context) {
    return Place{Zone::local(context), hereLabel, youName};
}

std::optional<ConversionResult> convert(std::string_view query, const AnswerContext& context) {
    const std::string text = ConversionsText::validUtf8(query);
    bool hasLetter = false;
    for (const Text::CharacterRange& range : Text::characterRanges(text)) {
        if (Text::isLetter(std::string_view(text).substr(range.offset, range.length))) {
            hasLetter = true;
            break;
        }
    }
    if (!hasLetter) {
        return std::nullopt;
    }
    const std::vector<std::string> words = ConversionsText::words(text);
    // A first word that reads as a clock never falls back to the current-time form.
    if (const auto clock = leadingClock(words)) {
        return convert(clock->first, clock->second, context);
    }
    return currentTime(words, context);
}

std::optional<std::pair<Clock, std::vector<std::string>>>
leadingClock(const std::vector<std::string>& words) {
    if (words.empty()) {
        return std::nullopt;
    }
    const std::string& first = words.front();
    if (first == "now") {
        return std::pair{Clock{true, 0, 0}, slice(words, 1, words.size())};
    }
    if (first == "noon" || first == "midday") {
        return std::pair{Clock{false, 12, 0}, slice(words, 1, words.size())};
    }
    if (first == "midnight") {
        return std::pair{Clock{false, 0, 0}, slice(words, 1, words.size())};
    }

    std::string_view time = first;
    char meridiem = 0;
    std::size_t consumed = 1;
    bool cut = false;
    for (std::string_view ending : {"a.m.", "p.m.", "am", "pm", "a", "p"}) {
        if (endsWith(time, ending)) {
            time.remove_suffix(ending.size());
            meridiem = ending.front();
            cut = true;
            break;
        }
    }
    if (!cut && words.size() > 1) {
        const std::string& second = words[1];
        if (second == "am" || second == "pm" || second == "a.m." || second == "p.m.") {
            meridiem = second.front();
            consumed = 2;
        }
    }

    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t index = 0; index <= time.size(); ++index) {
        if (index == time.size() || time[index] == ':' || time[index] == '.') {
            pieces.push_back(time.substr(start, index - start));
            start = index + 1;
            if (pieces.size() > 2) {
                return std::nullopt;
            }
        }
    }
    const std::string_view hourText = pieces[0];
    if (hourText.empty() || hourText.size() > 2 || !ConversionsText::allAsciiDigits(hourText)) {
        return std::nullopt;
    }
    int hour = std::stoi(std::string(hourText));
    int minute = 0;
    if (pieces.size() == 2) {
        if (pieces[1].size() != 2 || !ConversionsText::allAsciiDigits(pieces[1])) {
            return std::nullopt;
        }
        minute = std::stoi(std::string(pieces[1]));
        if (minute > 59) {
            return std::nullopt;
        }
    }
    if (meridiem != 0) {
        if (hour < 1 || hour > 12) {
            return std::nullopt;
        }
        if (meridiem == 'a' && hour == 12) {
            hour = 0;
        } else if (meridiem == 'p' && hour != 12) {
            hour += 12;
        }
    } else if (hour > 23) {
        return std::nullopt;
    }
    return std::pair{Clock{false, hour, minute}, slice(words, consumed, words.size())};
}

std::optional<ConversionResult> convert(const Clock& clock, const std::vector<std::string>& rest,
                                        const AnswerContext& context) {
    if (rest.empty()) {
        return std::nullopt;
    }
    const auto connector = std::find_if(rest.begin(), rest.end(),
                                        [](const std::string& word) { return word == "in" || word == "to"; });
    std::optional<Place> source;
    std::optional<Place> target;
    if (connector == rest.end()) {
        // "3pm tokyo": the time is Tokyo's, wanted here.
        source = place(rest, context);
        target = localPlace(context);
    } else if (connector == rest.begin()) {
        // "3pm in tokyo": the time is here, wanted in Tokyo.
        source = localPlace(context);
        target = place(slice(rest, 1, rest.size()), context);
    } else {
        const auto at = static_cast<std::size_t>(connector - rest.begin());
        source = place(slice(rest, 0, at), context);
        target = place(slice(rest, at + 1, rest.size()), context);
    }
    if (!source || !target) {
        return std::nullopt;
    }
    const auto moment = clock.date(source->zone, momentOf(context));
    if (!moment) {
        return std::nullopt;
    }
    ConversionResult result;
    result.kind = ConversionResult::Kind::time;
    result.title = shortTime(target->zone, *moment, context) + " " + target->label +
                   dayShift(*moment, source->zone, target->zone);
    result.subtitle = shortTime(source->zone, *moment, context) + " " + source->label + " · " +
                      relation(*source, *target, *moment, context);
    return result;
}

std::optional<ConversionResult> currentTime(const std::vector<std::string>& words,
                                            const AnswerContext& context) {
    std::optional<std::vector<std::string>> name;
    for (const auto& prefix : questionPrefixes()) {
        if (beginsWith(words, prefix)) {
            name = slice(words, prefix.size(), words.size());
            break;
        }
    }
    if (!name && words.size() >= 2 && words.back() == "time") {
        name = slice(words, 0, words.size() - 1);
    }
    if (!name) {
        // A bare name: short words and the ones that mean something else are no place.
        const std::string bare = ConversionsText::joined(words);
        if (Text::characterCount(bare) <= 2 || isAmbiguousWord(bare)) {
            return std::nullopt;
        }
        name = words;
    }
    const auto found = place(*name, context);
    if (!found || isLocal(*found, context)) {
        return std::nullopt;
    }
    const Moment now = momentOf(context);
    const Zone here = Zone::local(context);
    ConversionResult result;
    result.kind = ConversionResult::Kind::time;
    result.title =
        shortTime(found->zone, now, context) + " " + found->label + dayShift(now, here, found->zone);
    result.subtitle = Formatting::dateTime(found->zone.wallClock(now), Formatting::DateStyle::weekday,
                                           context.locale, context.calendar) +
                      " · " + relation(localPlace(context), *found, now, context);
    return result;
}

std::optional<Place> place(const std::vector<std::string>& words, const AnswerContext& context) {
    const std::string name = ConversionsText::joined(words);
    if (name.empty()) {
        return std::nullopt;
    }
    if (isHereWord(name)) {
        return localPlace(context);
    }
    if (auto offset = offsetZone(name)) {
        return Place{offset->first, "in " + offset->second, offset->second};
    }
    const std::string upper = Text::uppercased(name);
    if (const auto abbreviation = abbreviations().find(upper); abbreviation != abbreviations().end()) {
        if (auto zone = Zone::named(abbreviation->second)) {
            return Place{*std::move(zone), "in " + upper, upper};
        }
    }
    if (const auto city = places().find(name); city != places().end()) {
        if (auto zone = Zone::named(city->second.identifier)) {
            return Place{*std::move(zone), "in " + city->second.displayName, city->second.displayName};
        }
    }
    return std::nullopt;
}

std::optional<std::pair<Zone, std::string>> offsetZone(std::string_view name) {
    std::string label;
    if (name.substr(0, 3) == "utc") {
        label = "UTC";
    } else if (name.substr(0, 3) == "gmt") {
        label = "GMT";
    } else {
        return std::nullopt;
    }
    std::string_view rest = name.substr(3);
    if (rest.empty()) {
        return std::pair{Zone::fixed(seconds{0}), label};
    }
    const char sign = rest.front();
    if (sign != '+' && sign != '-') {
        return std::nullopt;
    }
    const std::string digits = ConversionsText::replacingAll(rest.substr(1), ":", "");
    if (digits.empty() || digits.size() > 4 || !ConversionsText::allAsciiDigits(digits)) {
        return std::nullopt;
    }
    const std::size_t hourDigits = digits.size() >= 3 ? digits.size() - 2 : digits.size();
    const int hours = std::stoi(digits.substr(0, hourDigits));
    const int minutes = hourDigits < digits.size() ? std::stoi(digits.substr(hourDigits)) : 0;
    if (hours > 14 || minutes > 59) {
        return std::nullopt;
    }
    const long long magnitude = hours * 3600LL + minutes * 60LL;
    label += sign;
    label += std::to_string(hours);
    if (minutes != 0) {
        char text[16];
        std::snprintf(text, sizeof text, ":%02d", minutes);
        label += text;
    }
    return std::pair{Zone::fixed(seconds{sign == '-' ? -magnitude : magnitude}), label};
}

std::string dayShift(Moment moment, const Zone& from, const Zone& to) {
    const auto fromDay = date::floor<date::days>(from.wallClock(moment));
    const auto toDay = date::floor<date::days>(to.wallClock(moment));
    const auto difference = (toDay - fromDay).count();
    if (difference == 1) {
        return ", tomorrow";
    }
    if (difference == -1) {
        return ", yesterday";
    }
    return "";
}

std::string relation(const Place& first, const Place& second, Moment moment, const AnswerContext& context) {
    const long long difference = (second.zone.offset(moment) - first.zone.offset(moment)).count();
    if (difference == 0) {
        return "same time as " + first.name;
    }
    const long long magnitude = std::llabs(difference);
    const long long hours = magnitude / 3600;
    const long long remaining = magnitude - hours * 3600;
    std::string amount;
    if (hours == 1) {
        amount = "1 hour";
    } else if (hours > 1) {
        amount = std::to_string(hours) + " hours";
    }
    if (remaining >= 60) {
        if (!amount.empty()) {
            amount += ' ';
        }
        amount += std::to_string(remaining / 60) + " min";
    }
    if (isLocal(second, context)) {
        return first.name + " is " + amount + " " + (difference < 0 ? "ahead of" : "behind") + " you";
    }
    return second.name + " is " + amount + " " + (difference < 0 ? "behind" : "ahead of") + " " + first.name;
}

} // namespace velto::TimeZoneConversion
