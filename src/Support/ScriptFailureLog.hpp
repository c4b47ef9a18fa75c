#pragma once
// The recent failures of user scripts, newest first, so that a failure stays visible after its notification
// was missed or hidden: the launcher lists them with a dismiss button, the menu-bar menu shows them and can
// empty the list. One entry per script file, five at most. Kept in memory only: every start begins empty.
// Main thread only; the one shared instance lives for the life of the process.

#include "Base/Observable.hpp"

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace velto {

class ScriptFailureLog final {
public:
    struct Failure {
        std::string id;       // a fresh UUID for every recorded failure
        std::string name;     // the script's display name
        std::string fileName; // the key of the one-entry-per-script rule
        int status = 0;       // never 0; -1 when the script failed to start
        std::string detail;   // the text the failure notification showed
        std::chrono::system_clock::time_point date;
        bool operator==(const Failure&) const = default;
    };

    static constexpr std::size_t maximumFailures = 5;

    static ScriptFailureLog& shared();

    ScriptFailureLog() = default;
    ScriptFailureLog(const ScriptFailureLog&) = delete;
    ScriptFailureLog& operator=(const ScriptFailureLog&) = delete;

    const std::vector<Failure>& failures() const { return failures_.get(); }
    // Replaces the list ("Dismiss Script Failures" sets it to the empty list).
    void setFailures(std::vector<Failure> failures) { failures_.set(std::move(failures)); }
    // Told of every change of the list.
    [[nodiscard]] Subscription subscribe(std::function<void(const std::vector<Failure>&)> handler) {
        return failures_.subscribe(std::move(handler));
    }

    // Puts a new entry at the front, replacing the script's earlier one, and keeps the newest five.
    void record(const std::string& name, const std::string& fileName, int status, const std::string& detail);
    // Removes the entry with this failure's id; one no longer listed is ignored.
    void dismiss(const Failure& failure);

private:
    Observable<std::vector<Failure>> failures_;
};

} // namespace velto
