#include "Search/DateArithmeticDetector.hpp"

#include "Base/Formatting.hpp"
#include "Base/Text.hpp"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace velto::DateArithmeticDetector {

namespace {

struct MonthName {
    std::string name;
    unsigned month = 0;
};

// English names are always understood; the locale's own are added to them.
constexpr std::pair<std::string_view, unsigned> englishMonths[] = {
    {"january", 1}, {"february", 2}, {"march", 3},     {"april", 4},    {"may", 5},       {"june", 6},
    {"july", 7},    {"august", 8},   {"september", 9}, {"october", 10}, {"november", 11}, {"december", 12},
    {"jan", 1},     {"feb", 2},      {"mar", 3},       {"apr", 4},      {"jun", 6},       {"jul", 7},
    {"aug", 8},     {"sep", 9},      {"sept", 9},      {"oct", 10},     {"nov", 11},      {"dec", 12},
};

std::vector<MonthName> makeMonthNames(const std::string& locale) {
    std::vector<MonthName> names;
    auto add = [&](std::string name, unsigned month) {
        while (!name.empty() && name.back() == '.') {
            name.pop_back();
        }
        if (name.empty()) {
            return;
        }
        const bool present = std::any_of(names.begin(), names.end(), [&](const MonthName& known) {
            return known.name == name && known.month == month;
        });
        if (!present) {
            names.push_back(MonthName{std::move(name), month});
        }
    };
    for (const auto& [name, month] : englishMonths) {
        add(std::string(name), month);
    }
    for (const auto& [month, name] : Formatting::monthNames(locale)) {
        add(Text::lowercased(name), static_cast<unsigned>(month));
    }
    // The longest name first, so that "march" is not read as "mar" followed by letters.
    std::stable_sort(names.begin(), names.end(),
                     [](const MonthName& a, const MonthName& b) { return a.name.size() > b.name.size(); });
    return names;
}

const std::vector<MonthName>& monthNames(const std::string& locale) {
    static std::mutex mutex;
    static std::unordered_map<std::string, std::unique_ptr<std::vector<MonthName>>> cache;
    std::lock_guard lock(mutex);
    auto found = cache.find(locale);
    if (found == cache.end()) {
        found = cache.emplace(locale, std::make_unique<std::vector<MonthName>>(makeMonthNames(locale))).first;
    }
    return *found->second;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Letters and digits of any script: a byte of a multi-byte character counts as part of a word.
bool isWordByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || isDigit(c) || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

struct Number {
    int value = 0;
    std::size_t digits = 0;
    std::size_t end = 0;
};

struct Parsed {
    std::size_t end = 0;
    int year = 0; // 0: none written
    unsigned month = 0;
    unsigned day = 0;
};

class Scanner {
public:
    Scanner(std::string_view text, const std::string& locale, int currentYear)
        : text_(text), months_(monthNames(locale)),
          monthFirst_(Formatting::monthBeforeDayInNumericDates(locale)), currentYear_(currentYear) {}

    std::optional<Parsed> at(std::size_t start) const {
        if (auto numeric = numericDate(start)) {
            return numeric;
        }
        if (auto dayFirst = dayThenMonth(start)) {
            return dayFirst;
        }
        return monthThenDay(start);
    }

    // Whether the date read is one the calendar has.
    std::optional<date::year_month_day> validated(const Parsed& parsed) const {
        const int year = parsed.year != 0 ? parsed.year : currentYear_;
        if (year < 1 || year > 9999) {
            return std::nullopt;
        }
        const date::year_month_day ymd{date::year{year}, date::month{parsed.month}, date::day{parsed.day}};
        if (!ymd.ok()) {
            return std::nullopt;
        }
        return ymd;
    }

private:
    // The whole run of digits at the position, when it has minDigits to maxDigits of them.
    std::optional<Number> number(std::size_t position, std::size_t minDigits, std::size_t maxDigits) const {
        std::size_t end = position;
        int value = 0;
        while (end < text_.size() && isDigit(text_[end])) {
            if (end - position >= maxDigits) {
                return std::nullopt;
            }
            value = value * 10 + (text_[end] - '0');
            ++end;
        }
        const std::size_t digits = end - position;
        if (digits < minDigits) {
            return std::nullopt;
        }
        return Number{value, digits, end};
    }

    bool endsWord(std::size_t position) const {
        return position >= text_.size() || !isWordByte(text_[position]);
    }

    std::size_t skipSpaces(std::size_t position) const {
        while (position < text_.size() && (text_[position] == ' ' || text_[position] == '\t')) {
            ++position;
        }
        return position;
    }

    // A two-digit year is the one within eighty years before and twenty after the current one.
    int fullYear(const Number& year) const {
        if (year.digits != 2) {
            return year.value;
        }
        const int start = currentYear_ - 80;
        int candidate = (start / 100) * 100 + year.value;
        if (candidate < start) {
            candidate += 100;
        }
        return candidate;
    }

    // "2024-03-01", "3/1/2024", "1.3.24", "3/1", "1.3".
    std::optional<Parsed> numericDate(std::size_t start) const {
        const auto first = number(start, 1, 4);
        if (!first || first->end >= text_.size()) {
            return std::nullopt;
        }
        const char separator = text_[first->end];
        if (separator != '-' && separator != '/' && separator != '.') {
            return std::nullopt;
        }
        const auto second = number(first->end + 1, 1, 2);
        if (!second) {
            return std::nullopt;
        }
        if (second->end < text_.size() && text_[second->end] == separator) {
            if (const auto third = number(second->end + 1, 1, 4)) {
                if (first->digits == 4 && third->digits <= 2 && endsWord(third->end)) {
                    return checked(Parsed{third->end, first->value, static_cast<unsigned>(second->value),
                                          static_cast<unsigned>(third->value)});
                }
                if (first->digits <= 2 && (third->digits == 2 || third->digits == 4) &&
                    endsWord(third->end)) {
                    return checked(dayMonth(*first, *second, third->end, fullYear(*third)));
                }
            }
        }
        // Without a year only the usual forms: "3/1", and "1.3" where the day comes first.
        const bool twoParts = separator == '/' || (separator == '.' && !monthFirst_);
        if (first->digits <= 2 && twoParts && endsWord(second->end)) {
            return checked(dayMonth(*first, *second, second->end, 0));
        }
        return std::nullopt;
    }

    Parsed dayMonth(const Number& first, const Number& second, std::size_t end, int year) const {
        const auto a = static_cast<unsigned>(first.value);
        const auto b = static_cast<unsigned>(second.value);
        return monthFirst_ ? Parsed{end, year, a, b} : Parsed{end, year, b, a};
    }

    std::optional<Parsed> checked(const Parsed& parsed) const {
        if (!validated(parsed)) {
            return std::nullopt;
        }
        return parsed;
    }

    // After a day: "st", "nd", "rd" or "th" as a whole.
    std::size_t ordinal(std::size_t position) const {
        for (std::string_view suffix : {"st", "nd", "rd", "th"}) {
            if (text_.substr(position, suffix.size()) == suffix && endsWord(position + suffix.size())) {
                return position + suffix.size();
            }
        }
        return position;
    }

    std::optional<std::pair<unsigned, std::size_t>> month(std::size_t position) const {
        for (const MonthName& name : months_) {
            if (text_.substr(position, name.name.size()) == name.name) {
                std::size_t end = position + name.name.size();
                if (!endsWord(end)) {
                    continue;
                }
                if (end < text_.size() && text_[end] == '.') {
                    ++end; // an abbreviation's point
                }
                return std::pair{name.month, end};
            }
        }
        return std::nullopt;
    }

    // ", 2025" or " 2025" after the day and month.
    std::optional<Parsed> withYear(Parsed parsed) const {
        std::size_t position = parsed.end;
        if (position < text_.size() && text_[position] == ',') {
            ++position;
        }
        const std::size_t yearStart = skipSpaces(position);
        if (yearStart == parsed.end) {
            return checked(parsed);
        }
        if (const auto year = number(yearStart, 4, 4); year && endsWord(year->end)) {
            Parsed dated = parsed;
            dated.end = year->end;
            dated.year = year->value;
            if (auto valid = checked(dated)) {
                return valid;
            }
        }
        return checked(parsed);
    }

    // "5 march", "5th of march 2025", "5. märz".
    std::optional<Parsed> dayThenMonth(std::size_t start) const {
        const auto day = number(start, 1, 2);
        if (!day) {
            return std::nullopt;
        }
        std::size_t position = ordinal(day->end);
        if (position == day->end && position < text_.size() && text_[position] == '.') {
            ++position;
        }
        std::size_t next = skipSpaces(position);
        if (next == position && position == day->end) {
            return std::nullopt; // "5march" is no date
        }
        if (text_.substr(next, 2) == "of" && endsWord(next + 2)) {
            next = skipSpaces(next + 2);
        }
        const auto found = month(next);
        if (!found) {
            return std::nullopt;
        }
        return withYear(Parsed{found->second, 0, found->first, static_cast<unsigned>(day->value)});
    }

    // "march 5", "mar 5th, 2025".
    std::optional<Parsed> monthThenDay(std::size_t start) const {
        const auto found = month(start);
        if (!found) {
            return std::nullopt;
        }
        const std::size_t dayStart = skipSpaces(found->second);
        if (dayStart == found->second) {
            return std::nullopt;
        }
        const auto day = number(dayStart, 1, 2);
        if (!day) {
            return std::nullopt;
        }
        const std::size_t end = ordinal(day->end);
        if (!endsWord(end)) {
            return std::nullopt;
        }
        return withYear(Parsed{end, 0, found->first, static_cast<unsigned>(day->value)});
    }

    std::string_view text_;
    const std::vector<MonthName>& months_;
    bool monthFirst_;
    int currentYear_;
};

} // namespace

std::optional<Match> firstMatch(std::string_view text, const std::string& locale, int currentYear) {
    const Scanner scanner(text, locale, currentYear);
    for (std::size_t start = 0; start < text.size(); ++start) {
        // A date begins a word.
        if (!isWordByte(text[start]) || (start > 0 && isWordByte(text[start - 1]))) {
            continue;
        }
        const auto parsed = scanner.at(start);
        if (!parsed) {
            continue;
        }
        const auto ymd = scanner.validated(*parsed);
        if (!ymd) {
            continue;
        }
        Match match;
        match.offset = Text::toUtf16(text.substr(0, start)).size();
        match.length = Text::toUtf16(text.substr(start, parsed->end - start)).size();
        match.date = *ymd;
        return match;
    }
    return std::nullopt;
}

} // namespace velto::DateArithmeticDetector
