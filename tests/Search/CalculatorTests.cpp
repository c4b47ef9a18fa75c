#include "Search/Calculator.hpp"

#include "Base/Formatting.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velto {
namespace {

AnswerContext inLocale(const std::string& locale) {
    AnswerContext context;
    context.locale = locale;
    return context;
}

struct Case {
    std::string query;
    std::optional<std::string> answer;
};

void expectAnswers(const std::vector<Case>& cases, const AnswerContext& context) {
    for (const Case& c : cases) {
        EXPECT_EQ(Calculator::evaluate(c.query, context), c.answer) << "query: " << c.query;
    }
}

TEST(CalculatorEvaluate, PrecedenceSignsAndAssociativity) {
    expectAnswers(
        {
            {"1+1", "2"},          {"2 + 3 * 4", "14"},
            {"(2+3)*4", "20"},     {"10 - 4 - 3", "3"}, // left-associative
            {"100 / 10 / 5", "2"},                      // left-associative
            {"10 / 4", "2.5"},     {"7 % 3", "1"},
            {"-7 % 3", "-1"}, // the sign of the left operand
            {"7 % -3", "1"},       {"7.5 % 2", "1.5"},
            {"-2^2", "4"},                           // the sign belongs to the base
            {"2^-1", "0.5"},       {"2^3^2", "512"}, // right-associative
            {"2*3^2", "18"},                         // power binds tighter than a product
            {"--3", "3"},          {"+-+3", "-3"},
            {"- - 3", "3"},        {"-50", "-50"},
            {"3 × 4 ÷ 2", "6"},    {"1_000 * 3", "3,000"},
            {".5+.5", "1"},        {"5.+1", "6"},
            {"\t2 *\n3 ", "6"}, // tabs and line breaks between tokens are whitespace
            {"2*3\n", "6"},     // a trailing line break is not trimmed but is left-over whitespace
        },
        inLocale("en_US"));
}

TEST(CalculatorEvaluate, WordsAndFunctions) {
    expectAnswers(
        {
            {"sqrt(16)", "4"},
            {"SQRT(16)", "4"},
            {"sqrt (16)", "4"},
            {"sqrt(2)", "1.4142135624"},
            {"sqrt(2+2)*2", "4"},
            {"pi*2", "6.2831853072"},
            {"PI*2", "6.2831853072"},
            {"π*1", "3.1415926536"},
            {"e^1", "2.7182818285"},
            {"1/3", "0.3333333333"},
            {"2/3", "0.6666666667"},
        },
        inLocale("en_US"));
}

TEST(CalculatorEvaluate, Refusals) {
    expectAnswers(
        {
            {"12", std::nullopt},     // fewer than 3 characters
            {"  12  ", std::nullopt}, // trimmed before the length test
            {"123", std::nullopt},    // no operator character
            {"pi", std::nullopt},     // too short
            {"2pi", std::nullopt},    // no operator, and a word left over
            {"2*pie", std::nullopt},  // no such word
            {"2*x", std::nullopt},    // no variables
            {"sqrt(-1)", std::nullopt},  {"sqrt 16", std::nullopt},
            {"sqrt(16", std::nullopt},   {"1/0", std::nullopt},
            {"1/-0", std::nullopt},                                // negative zero is zero
            {"0%0", std::nullopt},       {"10^400", std::nullopt}, // infinite
            {"0^-1", std::nullopt},      {"2+", std::nullopt},
            {"2 +", std::nullopt},       {"2+3)", std::nullopt},
            {"(2+3", std::nullopt},      {"2 3+1", std::nullopt},
            {"1e5+1", std::nullopt}, // no exponent notation
            {"1.2.3+1", std::nullopt},   {".+1", std::nullopt},
            {"²+1", std::nullopt}, // a superscript digit is a number character but no decimal digit
            {"٣+1", std::nullopt}, // nor is another script's digit
            {"2++", std::nullopt},       {"()+1", std::nullopt},
            {"2 * 3 foo", std::nullopt},
        },
        inLocale("en_US"));
}

TEST(CalculatorEvaluate, LargeNumbersKeepTheirDigits) {
    expectAnswers(
        {
            {"2^10", "1,024"},
            {"10^15", "1,000,000,000,000,000"}, // whole but not below 10^15: still no fraction digits
            {"10^15+0.5", "1,000,000,000,000,000.5"},
            {"999999999999999+0", "999,999,999,999,999"},
        },
        inLocale("en_US"));
}

TEST(CalculatorEvaluate, FormatsInTheUsersLocale) {
    expectAnswers({{"2^10", "1.024"}, {"10 / 4", "2,5"}, {"1/3", "0,3333333333"}, {"-2.5*2", "-5"}},
                  inLocale("de_DE"));
    // A locale that groups with a narrow no-break space.
    expectAnswers({{"2^10", "1\u202F024"}, {"10 / 4", "2,5"}}, inLocale("fr_FR"));
}

TEST(CalculatorFormat, UsesTheLocalesDecimalStyle) {
    const AnswerContext english = inLocale("en_US");
    EXPECT_EQ(Calculator::format(1234567, english), "1,234,567");
    EXPECT_EQ(Calculator::format(0.1 + 0.2, english), "0.3");
    EXPECT_EQ(Calculator::format(1e20, english), "100,000,000,000,000,000,000");
    EXPECT_EQ(Calculator::format(2.5, inLocale("de_DE")), Formatting::decimal(2.5, "de_DE", 10));
}

TEST(CalculatorEvaluate, NestingIsBounded) {
    // Deep nesting that anyone might write still works.
    std::string nested = std::string(50, '(') + "1+1" + std::string(50, ')');
    EXPECT_EQ(Calculator::evaluate(nested, inLocale("en_US")), "2");
    EXPECT_EQ(Calculator::evaluate(std::string(60, '-') + "3", inLocale("en_US")), "3");

    // A pasted wall of openers or signs gives no answer instead of exhausting the stack.
    for (const std::string& unit :
         {std::string("("), std::string("-"), std::string("+"), std::string("sqrt(")}) {
        std::string pasted;
        for (int i = 0; i < 50000; ++i) {
            pasted += unit;
        }
        pasted += "1";
        EXPECT_EQ(Calculator::evaluate(pasted, inLocale("en_US")), std::nullopt) << unit;
    }
    std::string powers;
    for (int i = 0; i < 50000; ++i) {
        powers += "2^";
    }
    powers += "1";
    EXPECT_EQ(Calculator::evaluate(powers, inLocale("en_US")), std::nullopt);
}

TEST(CalculatorEvaluate, InvalidUtf8IsNoExpression) {
    EXPECT_EQ(Calculator::evaluate("1+\xFF", inLocale("en_US")), std::nullopt);
    EXPECT_EQ(Calculator::evaluate("\xC0\x80+1", inLocale("en_US")), std::nullopt);
}

} // namespace
} // namespace velto
