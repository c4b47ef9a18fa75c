#pragma once
// An answer's title and subtitle as one comparable value, for tables of expected answers.

#include "Search/ConversionResult.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace velto {

struct Answer {
    std::string title;
    std::string subtitle;
    bool operator==(const Answer&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Answer& answer) {
    return out << "{" << answer.title << " | " << answer.subtitle << "}";
}

// The answer of an engine, checked to be of the kind that engine gives.
inline std::optional<Answer> answerOf(const std::optional<ConversionResult>& result,
                                      ConversionResult::Kind kind) {
    if (!result) {
        return std::nullopt;
    }
    EXPECT_EQ(result->kind, kind);
    return Answer{result->title, result->subtitle};
}

} // namespace velto
