#include "Search/DateArithmeticCalendar.hpp"

namespace velto::DateArithmeticCalendar {

std::optional<date::local_days> adding(date::local_days day, Field field, std::int64_t amount,
                                       const std::string& calendar) {
    return Calendar::adding(day, field, amount, calendar);
}

} // namespace velto::DateArithmeticCalendar
