#pragma once
// What the answers depend on besides the query. The answers read nothing from the environment: whoever asks
// (the quick actions, a test) says which locale, calendar, local time zone and moment they are computed for.

#include <chrono>
#include <string>

namespace velto {

struct AnswerContext {
    // An ICU locale identifier such as "en_US" or "de_DE".
    std::string locale = "en_US";
    // An ICU calendar type: "gregorian", "persian", "islamic", "japanese"...
    std::string calendar = "gregorian";
    // An identifier of the system's zone database ("Europe/Berlin"). One it does not know counts as UTC.
    std::string timeZone = "UTC";
    std::chrono::system_clock::time_point now{};

    bool operator==(const AnswerContext&) const = default;
};

} // namespace velto
