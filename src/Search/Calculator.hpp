#pragma once
// The calculator answer: a query that is an arithmetic expression ("2 + 3 * 4", "sqrt(2)", "2^10") gives its
// value as text in the user's locale. Pure: a query that is not an expression simply gives no answer.
//
// Grammar, loosest first: expression = term (("+" | "-") term)*; term = power (("*" | "×" | "/" | "÷" | "%")
// power)*; power = unary ["^" power]; unary = ("-" | "+") unary | primary; primary = "(" expression ")" |
// "sqrt" "(" expression ")" | "pi" | "π" | "e" | number. A leading sign belongs to the base of "^", so -2^2
// is 4. Thread-safe.

#include "Search/AnswerContext.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace velto::Calculator {

// Nothing unless the whole query (trimmed of spaces and tabs) is a valid expression with a finite value.
std::optional<std::string> evaluate(std::string_view query, const AnswerContext& context);
// A finite value in the locale's decimal style: whole numbers below 10^15 without fraction digits, anything
// else with at most 10.
std::string format(double value, const AnswerContext& context);

} // namespace velto::Calculator
