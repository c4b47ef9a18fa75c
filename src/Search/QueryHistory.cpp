#include "Search/QueryHistory.hpp"

#include "Base/Text.hpp"

#include <algorithm>

namespace velto {

namespace {

// Anything but an array of texts reads as no history; it is replaced only by the next recorded query.
// A longer stored list than the history keeps is read up to its newest `capacity` entries.
std::vector<std::string> loadEntries(const UserDefaults& defaults) {
    const auto stored = defaults.object(QueryHistory::historyKey);
    if (!stored) {
        return {};
    }
    const PropertyArray* array = stored->asArray();
    if (array == nullptr) {
        return {};
    }
    std::vector<std::string> entries;
    entries.reserve(array->size());
    for (const auto& value : *array) {
        const std::string* text = value.asString();
        if (text == nullptr) {
            return {};
        }
        if (entries.size() < QueryHistory::capacity) {
            entries.push_back(*text);
        }
    }
    return entries;
}

} // namespace

QueryHistory::QueryHistory(UserDefaults& defaults) : defaults_(defaults), entries_(loadEntries(defaults)) {}

void QueryHistory::record(const std::string& query) {
    VELTO_CHECK_SEQUENCE(sequence_);
    if (Text::trimSpaces(query).empty()) {
        return;
    }
    std::erase(entries_, query);
    entries_.insert(entries_.begin(), query);
    if (entries_.size() > capacity) {
        entries_.resize(capacity);
    }
    store();
}

void QueryHistory::clear() {
    VELTO_CHECK_SEQUENCE(sequence_);
    entries_.clear();
    store();
}

void QueryHistory::store() {
    PropertyArray array;
    array.reserve(entries_.size());
    for (const auto& entry : entries_) {
        array.emplace_back(entry);
    }
    defaults_.set(historyKey, PropertyValue(std::move(array)));
}

} // namespace velto
