#pragma once
// One computed answer of the conversions (a unit, a time or a date answer), ready to be shown and copied.

#include <optional>
#include <string>
#include <string_view>

namespace velto {

struct ConversionResult {
    enum class Kind { unit, time, date };

    Kind kind = Kind::unit;
    // The answer itself: shown as the row's title and copied when the row is run.
    std::string title;
    // The explanation shown under it.
    std::string subtitle;

    bool operator==(const ConversionResult&) const = default;

    // The raw value stands in item identifiers ("convert:unit:..."), so it must never change.
    static constexpr std::string_view rawValue(Kind kind) {
        switch (kind) {
        case Kind::unit:
            return "unit";
        case Kind::time:
            return "time";
        case Kind::date:
            return "date";
        }
        return "unit";
    }

    static constexpr std::optional<Kind> kindFromRawValue(std::string_view raw) {
        for (Kind kind : {Kind::unit, Kind::time, Kind::date}) {
            if (rawValue(kind) == raw) {
                return kind;
            }
        }
        return std::nullopt;
    }
};

} // namespace velto
