#pragma once
// The time answer: the current time in a place ("time in tokyo", "tokyo time", "tokyo"), or a clock time
// converted between places ("3pm tokyo", "9:30 in london", "noon london in new york"). Zone rules come from
// the system's zone database; ICU only formats. Pure: tables built once, nothing else kept. Thread-safe.

#include "Search/AnswerContext.hpp"
#include "Search/ConversionResult.hpp"

#include <date/tz.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velto::TimeZoneConversion {

using Moment = std::chrono::sys_seconds;

// A zone of the database, or a fixed offset from GMT ("utc+5:30").
class Zone {
public:
    // Nothing when the database does not know the identifier.
    static std::optional<Zone> named(std::string_view identifier);
    static Zone fixed(std::chrono::seconds offset);
    // The context's local zone; UTC when the database does not know it.
    static Zone local(const AnswerContext& context);

    // "Europe/London"; "UTC" or "GMT+0530" for a fixed offset.
    const std::string& identifier() const { return identifier_; }
    // The offset from GMT at that moment, daylight-saving time included.
    std::chrono::seconds offset(Moment moment) const;
    // The time on this zone's clocks at that moment.
    date::local_seconds wallClock(Moment moment) const;
    // The moment a wall-clock time names. A time that falls in a daylight-saving gap is read with the offset
    // before the gap, so it moves forward by the gap's length (2:30 on the night clocks go from 2:00 to 3:00
    // is 3:30); a time that occurs twice is its earlier reading (the one before the clocks go back).
    Moment moment(date::local_seconds wallClock) const;

    bool operator==(const Zone& other) const { return identifier_ == other.identifier_; }

private:
    Zone(std::string identifier, const date::time_zone* rules, std::chrono::seconds offset)
        : identifier_(std::move(identifier)), rules_(rules), fixedOffset_(offset) {}

    std::string identifier_;
    const date::time_zone* rules_ = nullptr; // null for a fixed offset
    std::chrono::seconds fixedOffset_{0};
};

struct Place {
    Zone zone;
    // Written after a time: "here" for the local place, "in " and the place's name otherwise.
    std::string label;
    // Used in the relation sentence: "you" for the local place.
    std::string name;

    bool operator==(const Place&) const = default;
};

// A parsed clock time: now, or an hour (0 to 23) and a minute (0 to 59).
struct Clock {
    bool isNow = false;
    int hour = 0;
    int minute = 0;

    // The moment the clock names in that zone on the day that holds now there.
    std::optional<Moment> date(const Zone& zone, Moment now) const;
    bool operator==(const Clock&) const = default;
};

struct PlaceName {
    std::string identifier;
    std::string displayName;
};

// A lower-case place name to its zone: the cities of the zone database, then aliases ("nyc", "germany").
const std::unordered_map<std::string, PlaceName>& places();
// Upper-case time-zone abbreviations ("PST", "CET") to zone identifiers.
const std::unordered_map<std::string, std::string>& abbreviations();
// Words never taken as a bare place name, since they mean something else far more often.
bool isAmbiguousWord(std::string_view name);

Place localPlace(const AnswerContext& context);

// The query is trimmed and lower-cased already.
std::optional<ConversionResult> convert(std::string_view query, const AnswerContext& context);
// The clock the words begin with and the words after it.
std::optional<std::pair<Clock, std::vector<std::string>>> leadingClock(const std::vector<std::string>& words);
std::optional<ConversionResult> convert(const Clock& clock, const std::vector<std::string>& rest,
                                        const AnswerContext& context);
std::optional<ConversionResult> currentTime(const std::vector<std::string>& words,
                                            const AnswerContext& context);
std::optional<Place> place(const std::vector<std::string>& words, const AnswerContext& context);
// "utc", "gmt-8", "utc+5:30", "utc+0530": a fixed-offset zone and its label ("GMT-8", "UTC+5:30").
std::optional<std::pair<Zone, std::string>> offsetZone(std::string_view name);
// ", tomorrow", ", yesterday" or "": where the day at that moment in `to` lies from the day in `from`.
std::string dayShift(Moment moment, const Zone& from, const Zone& to);
// "London is 5 hours ahead of you", "New York is 5 hours behind London", "same time as you".
std::string relation(const Place& first, const Place& second, Moment moment, const AnswerContext& context);

} // namespace velto::TimeZoneConversion
