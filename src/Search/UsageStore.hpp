#pragma once
// What the launcher learns from the user's picks: per item id, how often and how recently it was run, and
// per normalized query, the item last run for it. The boost it gives every item is added to its match score
// by the ranking and orders the recently used items for a blank query.
//
// Owned by the controller for the life of the process; main thread only. Writes through to the user
// defaults on every change; readers are told when the records or the bindings change.

#include "Base/Observable.hpp"
#include "Base/SequenceChecker.hpp"
#include "Platform/UserDefaults.hpp"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace velto {

class UsageStore final {
public:
    struct Record {
        std::int64_t count = 0; // runs, at least 1 once stored
        double lastUsed = 0;    // the last run, in seconds since 2001-01-01 00:00:00 UTC
        bool operator==(const Record&) const = default;
    };
    using Records = std::unordered_map<std::string, Record>;
    using Bindings = std::map<std::string, std::string>;

    static constexpr const char* recordsKey = "usage.records";
    static constexpr const char* bindingsKey = "usage.bindings";

    explicit UsageStore(UserDefaults& defaults);
    UsageStore(const UsageStore&) = delete;
    UsageStore& operator=(const UsageStore&) = delete;

    const Records& records() const { return records_.get(); }
    const Bindings& bindings() const { return bindings_.get(); }
    UserDefaults& defaults() const { return defaults_; }
    [[nodiscard]] Subscription subscribeRecords(std::function<void(const Records&)> handler) {
        return records_.subscribe(std::move(handler));
    }
    [[nodiscard]] Subscription subscribeBindings(std::function<void(const Bindings&)> handler) {
        return bindings_.subscribe(std::move(handler));
    }

    // Counts one run of the item now and binds the normalized query to it.
    void record(const std::string& itemID, std::string_view query);
    // At least 0 and always finite: the recency-frequency part plus 400 when the query is bound to the item.
    double boost(const std::string& itemID, std::string_view query) const;
    // Drops the records and bindings of ids that are neither kept nor spared; writes only when it dropped
    // something.
    void prune(const std::set<std::string>& keeping, const std::function<bool(const std::string&)>& sparing);
    void reset();

    // The form under which picks are bound: trimmed of spaces and tabs, then lowercased.
    static std::string normalizedQuery(std::string_view query);
    // Seconds since 2001-01-01 00:00:00 UTC.
    static double secondsSinceReferenceDate(std::chrono::system_clock::time_point time);

private:
    void persist();
    void setRecords(Records records);
    void setBindings(Bindings bindings);
    bool mayHaveRecord(std::string_view itemID) const;
    const std::string* boundItem(std::string_view query) const;

    UserDefaults& defaults_;
    Observable<Records> records_;
    Observable<Bindings> bindings_;

    // One bit pair per recorded id, from a hash of its ends: most items the ranking asks about have no
    // record, and this tells so without a lookup.
    std::array<std::uint64_t, 64> recordFilter_{};

    // The ranking asks for every matching item with the same query: normalize it once.
    mutable std::string cachedQuery_;
    mutable const std::string* cachedBinding_ = nullptr;
    mutable bool cacheValid_ = false;
    SequenceChecker sequence_;
};

} // namespace velto
