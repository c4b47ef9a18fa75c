#include "Search/Calculator.hpp"

#include "Base/Formatting.hpp"
#include "Base/Text.hpp"
#include "Search/ConversionsText.hpp"

#include <charconv>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace velto::Calculator {

namespace {

// Every nested construct (a parenthesis, a sign, the exponent of "^", the argument of sqrt) recurses, so a
// pasted run of tens of thousands of "(" or "-" would exhaust the stack. No expression anyone types nests
// this deep; beyond it there is no answer.
constexpr int maxNesting = 128;

using OperatorSet = std::span<const std::string_view>;
constexpr std::string_view additive[] = {"+", "-"};
constexpr std::string_view multiplicative[] = {"*", "/", "×", "÷", "%"};
constexpr std::string_view power[] = {"^"};

class Parser {
public:
    explicit Parser(std::string_view text) : characters_(Text::characters(text)) {}

    std::optional<double> parseExpression() {
        auto value = parseTerm();
        while (value) {
            const auto op = peekOperator(additive);
            if (!op) {
                break;
            }
            ++position_;
            const auto right = parseTerm();
            if (!right) {
                return std::nullopt;
            }
            value = (*op == "+") ? *value + *right : *value - *right;
        }
        return value;
    }

    // Whether nothing but whitespace follows the read position.
    bool atEnd() {
        skipWhitespace();
        return position_ >= characters_.size();
    }

private:
    std::optional<double> parseTerm() {
        auto value = parsePower();
        while (value) {
            const auto op = peekOperator(multiplicative);
            if (!op) {
                break;
            }
            ++position_;
            const auto right = parsePower();
            if (!right) {
                return std::nullopt;
            }
            if (*op == "*" || *op == "×") {
                value = *value * *right;
            } else if (*right == 0) { // negative zero too: no division by zero, no remainder of it
                return std::nullopt;
            } else if (*op == "%") {
                value = std::fmod(*value, *right);
            } else {
                value = *value / *right;
            }
        }
        return value;
    }

    std::optional<double> parsePower() {
        const auto base = parseUnary();
        if (!base || !peekOperator(power)) {
            return base;
        }
        ++position_;
        const Nesting nesting(*this);
        if (!nesting.allowed()) {
            return std::nullopt;
        }
        const auto exponent = parsePower();
        if (!exponent) {
            return std::nullopt;
        }
        return std::pow(*base, *exponent);
    }

    std::optional<double> parseUnary() {
        skipWhitespace();
        if (position_ < characters_.size() &&
            (characters_[position_] == "-" || characters_[position_] == "+")) {
            const bool negate = characters_[position_] == "-";
            ++position_;
            const Nesting nesting(*this);
            if (!nesting.allowed()) {
                return std::nullopt;
            }
            const auto value = parseUnary();
            if (!value) {
                return std::nullopt;
            }
            return negate ? -*value : *value;
        }
        return parsePrimary();
    }

    std::optional<double> parsePrimary() {
        skipWhitespace();
        if (position_ >= characters_.size()) {
            return std::nullopt;
        }
        if (characters_[position_] == "(") {
            ++position_;
            return parseParenthesized();
        }
        if (const auto word = parseIdentifier()) {
            if (*word == "sqrt") {
                skipWhitespace();
                if (position_ >= characters_.size() || characters_[position_] != "(") {
                    return std::nullopt;
                }
                ++position_;
                const auto argument = parseParenthesized();
                if (!argument || !(*argument >= 0)) {
                    return std::nullopt;
                }
                return std::sqrt(*argument);
            }
            if (*word == "pi" || *word == "π") {
                return std::numbers::pi;
            }
            if (*word == "e") {
                return std::numbers::e;
            }
            return std::nullopt;
        }
        return parseNumber();
    }

    // After an opening parenthesis: an expression and the closing one.
    std::optional<double> parseParenthesized() {
        const Nesting nesting(*this);
        if (!nesting.allowed()) {
            return std::nullopt;
        }
        const auto value = parseExpression();
        if (!value) {
            return std::nullopt;
        }
        skipWhitespace();
        if (position_ >= characters_.size() || characters_[position_] != ")") {
            return std::nullopt;
        }
        ++position_;
        return value;
    }

    // The longest run of letters, lower-cased; nothing when there is no letter here.
    std::optional<std::string> parseIdentifier() {
        std::string word;
        while (position_ < characters_.size() && Text::isLetter(characters_[position_])) {
            word += characters_[position_];
            ++position_;
        }
        if (word.empty()) {
            return std::nullopt;
        }
        return Text::lowercased(word);
    }

    // The longest run of numeric characters, "." and "_"; "_" only groups digits.
    std::optional<double> parseNumber() {
        std::string text;
        const std::size_t start = position_;
        while (position_ < characters_.size()) {
            const std::string& character = characters_[position_];
            if (character == "_") {
                ++position_;
                continue;
            }
            if (character != "." && !Text::isNumber(character)) {
                break;
            }
            text += character;
            ++position_;
        }
        if (position_ == start) {
            return std::nullopt;
        }
        return ConversionsText::decimalValue(text);
    }

    std::optional<std::string_view> peekOperator(OperatorSet set) {
        skipWhitespace();
        if (position_ >= characters_.size()) {
            return std::nullopt;
        }
        for (std::string_view op : set) {
            if (characters_[position_] == op) {
                return op;
            }
        }
        return std::nullopt;
    }

    void skipWhitespace() {
        while (position_ < characters_.size() && Text::isWhitespace(characters_[position_])) {
            ++position_;
        }
    }

    class Nesting {
    public:
        explicit Nesting(Parser& parser) : parser_(parser) { ++parser_.depth_; }
        ~Nesting() { --parser_.depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
        bool allowed() const { return parser_.depth_ <= maxNesting; }

    private:
        Parser& parser_;
    };

    std::vector<std::string> characters_;
    std::size_t position_ = 0;
    int depth_ = 0;
};

bool mayBeExpression(std::string_view text) {
    for (std::string_view op : {"+", "-", "*", "/", "×", "÷", "^", "%"}) {
        if (text.find(op) != std::string_view::npos) {
            return true;
        }
    }
    return Text::lowercased(text).find("sqrt") != std::string::npos;
}

} // namespace

std::optional<std::string> evaluate(std::string_view query, const AnswerContext& context) {
    const std::string trimmed = Text::trimSpaces(ConversionsText::validUtf8(query));
    // Both cheap tests come first: this runs on every keystroke.
    if (Text::characterCount(trimmed) < 3 || !mayBeExpression(trimmed)) {
        return std::nullopt;
    }
    Parser parser(trimmed);
    const auto value = parser.parseExpression();
    if (!value || !parser.atEnd() || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return format(*value, context);
}

std::string format(double value, const AnswerContext& context) {
    const bool whole = std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 1e15;
    return Formatting::decimal(value, context.locale, whole ? 0 : 10);
}

} // namespace velto::Calculator
