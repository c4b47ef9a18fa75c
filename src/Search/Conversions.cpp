#include "Search/Conversions.hpp"

#include "Base/Text.hpp"
#include "Search/ConversionsText.hpp"
#include "Search/DateArithmetic.hpp"
#include "Search/TimeZoneConversion.hpp"
#include "Search/UnitConversion.hpp"

namespace velto::Conversions {

std::string prepared(std::string_view query) {
    return Text::lowercased(Text::trimSpaces(ConversionsText::validUtf8(query)));
}

std::vector<ConversionResult> results(std::string_view query, const AnswerContext& context) {
    const std::string prepared = Conversions::prepared(query);
    if (Text::characterCount(prepared) < 2) {
        return {};
    }
    std::vector<ConversionResult> answers;
    // Every answer is tried; one does not stop another.
    if (auto unit = UnitConversion::convert(prepared, context)) {
        answers.push_back(*std::move(unit));
    }
    if (auto time = TimeZoneConversion::convert(prepared, context)) {
        answers.push_back(*std::move(time));
    }
    // "how many days until christmas" asks the date answer "days until christmas"; the other answers see the
    // whole query.
    constexpr std::string_view howMany = "how many ";
    std::string_view dateQuery = prepared;
    if (dateQuery.substr(0, howMany.size()) == howMany) {
        dateQuery.remove_prefix(howMany.size());
    }
    auto date = DateArithmetic::countdown(dateQuery, context);
    if (!date) {
        date = DateArithmetic::offset(dateQuery, context);
    }
    if (date) {
        answers.push_back(*std::move(date));
    }
    return answers;
}

} // namespace velto::Conversions
