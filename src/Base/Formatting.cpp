#include "Base/Formatting.hpp"

#include <fmt/format.h>
#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/numberformatter.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace velto::Formatting {

namespace {

// Entries are created once per key and never removed, so a reference handed out stays valid after the lock
// is released.
template <typename Value> class Cache {
public:
    template <typename Make> Value& get(const std::string& key, Make&& make) {
        std::lock_guard lock(mutex_);
        auto found = entries_.find(key);
        if (found == entries_.end()) {
            found = entries_.emplace(key, std::make_unique<Value>(make())).first;
        }
        return *found->second;
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::string, std::unique_ptr<Value>> entries_;
};

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

icu::Locale makeLocale(const std::string& locale, const std::string& calendar = {}) {
    icu::Locale result(locale.c_str());
    if (!calendar.empty()) {
        UErrorCode status = U_ZERO_ERROR;
        result.setKeywordValue("calendar", calendar.c_str(), status);
    }
    return result;
}

// A LocalizedNumberFormatter is immutable and may format from several threads at once.
using NumberFormatter = std::optional<icu::number::LocalizedNumberFormatter>;

Cache<NumberFormatter>& numberFormatters() {
    static Cache<NumberFormatter> cache;
    return cache;
}

std::optional<std::string> formatWith(const NumberFormatter& formatter, double value) {
    if (!formatter) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::number::FormattedNumber formatted = formatter->formatDouble(value, status);
    icu::UnicodeString text = formatted.toString(status);
    if (U_FAILURE(status) || text.isEmpty()) {
        return std::nullopt;
    }
    return toUtf8(text);
}

// What a number looks like when ICU cannot help: plain digits, at most the requested fraction digits.
std::string plainNumber(double value, int maxFractionDigits) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "NaN" : (value < 0 ? "-∞" : "∞");
    }
    // {fmt} never consults the C locale, so the point stays a point.
    std::string text = fmt::format("{:.{}f}", value, std::clamp(maxFractionDigits, 0, 17));
    if (const auto point = text.find('.'); point != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text;
}

int clampDigits(int digits, int low, int high) {
    return std::clamp(digits, low, high);
}

struct DateFormatter {
    explicit DateFormatter(std::unique_ptr<icu::DateFormat> made) : format(std::move(made)) {}
    std::mutex mutex; // an ICU DateFormat keeps a calendar it changes while formatting
    std::unique_ptr<icu::DateFormat> format;
};

Cache<DateFormatter>& dateFormatters() {
    static Cache<DateFormatter> cache;
    return cache;
}

// The locale's own pattern for the fields a skeleton names ("EEEE": the weekday alone).
std::unique_ptr<icu::DateFormat> fromSkeleton(const char16_t* skeleton, const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator) {
        return nullptr;
    }
    icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    auto simple = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    return simple;
}

std::unique_ptr<icu::DateFormat> makeDateFormat(DateStyle style, const icu::Locale& locale) {
    std::unique_ptr<icu::DateFormat> format;
    switch (style) {
    case DateStyle::shortTime:
        format.reset(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
        break;
    case DateStyle::fullDate:
        format.reset(icu::DateFormat::createDateInstance(icu::DateFormat::kFull, locale));
        break;
    case DateStyle::mediumDate:
        format.reset(icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, locale));
        break;
    case DateStyle::weekday:
        format = fromSkeleton(u"EEEE", locale);
        break;
    case DateStyle::abbreviatedDate:
        format = fromSkeleton(u"yMMMd", locale);
        break;
    }
    if (!format) {
        return nullptr;
    }
    // The wall-clock time arrives already shifted by the place's offset, so it is formatted as if in GMT.
    format->adoptTimeZone(new icu::SimpleTimeZone(0, icu::UnicodeString(u"GMT")));
    // ICU's Gregorian calendar switches to the Julian one before 1582; the dates given here are proleptic
    // Gregorian, as the zone database's civil calendar is.
    if (const icu::Calendar* current = format->getCalendar()) {
        std::unique_ptr<icu::Calendar> calendar(current->clone());
        if (auto* gregorian = dynamic_cast<icu::GregorianCalendar*>(calendar.get())) {
            UErrorCode status = U_ZERO_ERROR;
            gregorian->setGregorianChange(U_DATE_MIN, status);
            if (U_SUCCESS(status)) {
                format->adoptCalendar(calendar.release());
            }
        }
    }
    return format;
}

std::string styleKey(DateStyle style) {
    switch (style) {
    case DateStyle::shortTime:
        return "t";
    case DateStyle::weekday:
        return "w";
    case DateStyle::fullDate:
        return "f";
    case DateStyle::mediumDate:
        return "m";
    case DateStyle::abbreviatedDate:
        return "a";
    }
    return "?";
}

// Shown when ICU gives nothing: the ISO form, which every reader understands.
std::string isoText(date::local_seconds wallClock, DateStyle style) {
    const auto day = date::floor<date::days>(wallClock);
    const date::year_month_day ymd{day};
    const date::hh_mm_ss<std::chrono::seconds> time{wallClock - day};
    char buffer[64];
    if (style == DateStyle::shortTime) {
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", static_cast<int>(time.hours().count()),
                      static_cast<int>(time.minutes().count()));
    } else {
        std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    }
    return buffer;
}

} // namespace

std::string decimal(double value, const std::string& locale, int maxFractionDigits) {
    const int digits = clampDigits(maxFractionDigits, 0, 100);
    const std::string key = "decimal|" + std::to_string(digits) + "|" + locale;
    const NumberFormatter& formatter = numberFormatters().get(key, [&]() -> NumberFormatter {
        return icu::number::NumberFormatter::withLocale(makeLocale(locale))
            .precision(icu::number::Precision::maxFraction(digits))
            .roundingMode(UNUM_ROUND_HALFEVEN);
    });
    return formatWith(formatter, value).value_or(plainNumber(value, digits));
}

std::string significant(double value, const std::string& locale, int maxSignificantDigits) {
    const int digits = clampDigits(maxSignificantDigits, 1, 99);
    const std::string key = "significant|" + std::to_string(digits) + "|" + locale;
    const NumberFormatter& formatter = numberFormatters().get(key, [&]() -> NumberFormatter {
        return icu::number::NumberFormatter::withLocale(makeLocale(locale))
            .precision(icu::number::Precision::minMaxSignificantDigits(1, digits))
            .roundingMode(UNUM_ROUND_HALFEVEN);
    });
    return formatWith(formatter, value).value_or(plainNumber(value, 6));
}

std::string integer(std::int64_t value, const std::string& locale) {
    const NumberFormatter& formatter = numberFormatters().get("integer|" + locale, [&]() -> NumberFormatter {
        return icu::number::NumberFormatter::withLocale(makeLocale(locale))
            .precision(icu::number::Precision::integer());
    });
    if (formatter) {
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString text = formatter->formatInt(value, status).toString(status);
        if (U_SUCCESS(status) && !text.isEmpty()) {
            return toUtf8(text);
        }
    }
    return std::to_string(value);
}

std::string decimalSeparator(const std::string& locale) {
    static Cache<std::string> separators;
    return separators.get(locale, [&] {
        UErrorCode status = U_ZERO_ERROR;
        icu::DecimalFormatSymbols symbols(makeLocale(locale), status);
        if (U_FAILURE(status)) {
            return std::string(".");
        }
        std::string separator =
            toUtf8(symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
        return separator.empty() ? std::string(".") : separator;
    });
}

std::optional<std::string> measure(double value, std::string_view unit, UnitWidth width,
                                   int maxSignificantDigits, const std::string& locale) {
    const int digits = clampDigits(maxSignificantDigits, 1, 99);
    const std::string unitName(unit);
    const std::string key = "measure|" + unitName + "|" + (width == UnitWidth::fullName ? "long" : "short") +
                            "|" + std::to_string(digits) + "|" + locale;
    const NumberFormatter& formatter = numberFormatters().get(key, [&]() -> NumberFormatter {
        UErrorCode status = U_ZERO_ERROR;
        icu::MeasureUnit measureUnit = icu::MeasureUnit::forIdentifier(unitName.c_str(), status);
        if (U_FAILURE(status) || unitName.empty()) {
            return std::nullopt;
        }
        return icu::number::NumberFormatter::withLocale(makeLocale(locale))
            .unit(measureUnit)
            .unitWidth(width == UnitWidth::fullName ? UNUM_UNIT_WIDTH_FULL_NAME : UNUM_UNIT_WIDTH_SHORT)
            .precision(icu::number::Precision::minMaxSignificantDigits(1, digits))
            .roundingMode(UNUM_ROUND_HALFEVEN);
    });
    return formatWith(formatter, value);
}

std::optional<std::string> unitDisplayName(std::string_view unit, const std::string& locale) {
    static Cache<std::optional<std::string>> names;
    const std::string unitName(unit);
    return names.get(unitName + "|" + locale, [&]() -> std::optional<std::string> {
        UErrorCode status = U_ZERO_ERROR;
        icu::MeasureUnit measureUnit = icu::MeasureUnit::forIdentifier(unitName.c_str(), status);
        if (U_FAILURE(status) || unitName.empty()) {
            return std::nullopt;
        }
        icu::MeasureFormat format(makeLocale(locale), UMEASFMT_WIDTH_WIDE, status);
        if (U_FAILURE(status)) {
            return std::nullopt;
        }
        icu::UnicodeString name = format.getUnitDisplayName(measureUnit, status);
        if (U_FAILURE(status) || name.isBogus() || name.isEmpty()) {
            return std::nullopt;
        }
        return toUtf8(name);
    });
}

std::string dateTime(date::local_seconds wallClock, DateStyle style, const std::string& locale,
                     const std::string& calendar) {
    DateFormatter& formatter = dateFormatters().get(styleKey(style) + "|" + calendar + "|" + locale, [&] {
        return makeDateFormat(style, makeLocale(locale, calendar));
    });
    std::lock_guard lock(formatter.mutex);
    if (!formatter.format) {
        return isoText(wallClock, style);
    }
    const UDate moment = static_cast<double>(wallClock.time_since_epoch().count()) * 1000.0;
    icu::UnicodeString text;
    formatter.format->format(moment, text);
    if (text.isEmpty()) {
        return isoText(wallClock, style);
    }
    return toUtf8(text);
}

std::vector<std::pair<int, std::string>> monthNames(const std::string& locale) {
    static Cache<std::vector<std::pair<int, std::string>>> cache;
    return cache.get(locale, [&] {
        std::vector<std::pair<int, std::string>> names;
        UErrorCode status = U_ZERO_ERROR;
        icu::DateFormatSymbols symbols(makeLocale(locale), "gregorian", status);
        if (U_FAILURE(status)) {
            return names;
        }
        for (auto context : {icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::STANDALONE}) {
            for (auto width : {icu::DateFormatSymbols::WIDE, icu::DateFormatSymbols::ABBREVIATED}) {
                int32_t count = 0;
                const icu::UnicodeString* months = symbols.getMonths(count, context, width);
                for (int32_t index = 0; months && index < count && index < 12; ++index) {
                    std::pair<int, std::string> entry{index + 1, toUtf8(months[index])};
                    if (!entry.second.empty() &&
                        std::find(names.begin(), names.end(), entry) == names.end()) {
                        names.push_back(std::move(entry));
                    }
                }
            }
        }
        return names;
    });
}

bool monthBeforeDayInNumericDates(const std::string& locale) {
    static Cache<bool> cache;
    return cache.get(locale, [&] {
        std::unique_ptr<icu::DateFormat> format(
            icu::DateFormat::createDateInstance(icu::DateFormat::kShort, makeLocale(locale)));
        auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
        if (!simple) {
            return true;
        }
        icu::UnicodeString pattern;
        simple->toPattern(pattern);
        bool quoted = false;
        for (int32_t index = 0; index < pattern.length(); ++index) {
            const char16_t unit = pattern.charAt(index);
            if (unit == u'\'') {
                quoted = !quoted;
            } else if (!quoted && (unit == u'M' || unit == u'L')) {
                return true;
            } else if (!quoted && unit == u'd') {
                return false;
            }
        }
        return true;
    });
}

} // namespace velto::Formatting
