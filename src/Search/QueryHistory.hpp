#pragma once
// The last queries the user ran something for, newest first and without repeats, for recalling them in the
// launcher. Owned by the controller for the life of the process; main thread only. Writes through to the
// user defaults on every change.

#include "Base/SequenceChecker.hpp"
#include "Platform/UserDefaults.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace velto {

class QueryHistory final {
public:
    static constexpr const char* historyKey = "query.history";
    static constexpr std::size_t capacity = 50;

    explicit QueryHistory(UserDefaults& defaults);
    QueryHistory(const QueryHistory&) = delete;
    QueryHistory& operator=(const QueryHistory&) = delete;

    // Puts the query, as typed, in front; a query that is blank once trimmed of spaces and tabs is ignored.
    void record(const std::string& query);
    const std::vector<std::string>& entries() const { return entries_; }
    void clear();
    UserDefaults& defaults() const { return defaults_; }

private:
    void store();

    UserDefaults& defaults_;
    std::vector<std::string> entries_;
    SequenceChecker sequence_;
};

} // namespace velto
