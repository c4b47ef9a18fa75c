#include "Search/UsageStore.hpp"

#include "Base/Json.hpp"
#include "Base/Text.hpp"
#include "Platform/Platform.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace velto {

namespace {

// 2001-01-01 00:00:00 UTC, the origin of the stored dates.
constexpr std::chrono::seconds referenceDateSince1970{978'307'200};

std::optional<std::int64_t> integerValue(const Json::Value& value) {
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(unsignedValue);
    }
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        // A whole number written with a fraction ("3.0") is still a count.
        const double real = value.get<double>();
        if (std::isfinite(real) && std::trunc(real) == real && real >= -9223372036854775808.0 &&
            real < 9223372036854775808.0) {
            return static_cast<std::int64_t>(real);
        }
    }
    return std::nullopt;
}

// Any fault anywhere leaves the records empty: half a history would rank worse than none.
UsageStore::Records loadRecords(const UserDefaults& defaults) {
    const auto stored = defaults.object(UsageStore::recordsKey);
    if (!stored || !stored->isData()) {
        return {};
    }
    const auto& bytes = stored->asData()->bytes;
    const auto json =
        Json::parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!json || !json->is_object()) {
        return {};
    }
    UsageStore::Records records;
    for (const auto& [id, value] : json->items()) {
        if (!value.is_object()) {
            return {};
        }
        const auto count = value.find("count");
        const auto lastUsed = value.find("lastUsed");
        if (count == value.end() || lastUsed == value.end() || !lastUsed->is_number()) {
            return {};
        }
        const auto countValue = integerValue(*count);
        const double lastUsedValue = lastUsed->get<double>();
        if (!countValue || !std::isfinite(lastUsedValue)) {
            return {};
        }
        records[id] = UsageStore::Record{*countValue, lastUsedValue};
    }
    return records;
}

UsageStore::Bindings loadBindings(const UserDefaults& defaults) {
    const auto stored = defaults.object(UsageStore::bindingsKey);
    if (!stored) {
        return {};
    }
    const PropertyDictionary* dictionary = stored->asDictionary();
    if (dictionary == nullptr) {
        return {};
    }
    UsageStore::Bindings bindings;
    for (const auto& [query, value] : *dictionary) {
        const std::string* id = value.asString();
        if (id == nullptr) {
            return {};
        }
        bindings.emplace(query, *id);
    }
    return bindings;
}

// Reads the first and last eight bytes and the length: cheap, and the same for the same id.
std::uint64_t quickHash(std::string_view id) {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    std::memcpy(&head, id.data(), std::min<std::size_t>(id.size(), 8));
    if (id.size() > 8) {
        std::memcpy(&tail, id.data() + id.size() - 8, 8);
    }
    std::uint64_t h =
        head * 0x9E3779B97F4A7C15ull ^ tail * 0xC2B2AE3D27D4EB4Full ^ id.size() * 0x165667B19E3779F9ull;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 29);
}

std::array<std::uint64_t, 64> filterOf(const UsageStore::Records& records) {
    std::array<std::uint64_t, 64> filter{};
    for (const auto& [id, record] : records) {
        const std::uint64_t h = quickHash(id);
        filter[(h >> 6) & 63] |= std::uint64_t{1} << (h & 63);
        filter[(h >> 18) & 63] |= std::uint64_t{1} << ((h >> 12) & 63);
    }
    return filter;
}

} // namespace

UsageStore::UsageStore(UserDefaults& defaults)
    : defaults_(defaults), records_(loadRecords(defaults)), bindings_(loadBindings(defaults)),
      recordFilter_(filterOf(records_.get())) {}

bool UsageStore::mayHaveRecord(std::string_view itemID) const {
    const std::uint64_t h = quickHash(itemID);
    return (recordFilter_[(h >> 6) & 63] >> (h & 63) & 1) != 0 &&
           (recordFilter_[(h >> 18) & 63] >> ((h >> 12) & 63) & 1) != 0;
}

void UsageStore::setRecords(Records records) {
    VELTO_CHECK_SEQUENCE(sequence_);
    // The filter must cover the new records before any reader told of them asks.
    recordFilter_ = filterOf(records);
    records_.set(std::move(records));
}

std::string UsageStore::normalizedQuery(std::string_view query) {
    return Text::lowercased(Text::trimSpaces(query));
}

double UsageStore::secondsSinceReferenceDate(std::chrono::system_clock::time_point time) {
    const auto sinceReference = time - std::chrono::system_clock::time_point(referenceDateSince1970);
    return std::chrono::duration<double>(sinceReference).count();
}

void UsageStore::record(const std::string& itemID, std::string_view query) {
    VELTO_CHECK_SEQUENCE(sequence_);
    const double now = secondsSinceReferenceDate(platform().clock().now());
    Records records = records_.get();
    auto [it, isNew] = records.try_emplace(itemID, Record{0, now});
    Record& record = it->second;
    // A stored count below 1 counts as 1; the count saturates rather than wrapping.
    std::int64_t count = isNew ? 0 : std::max<std::int64_t>(record.count, 1);
    if (count < std::numeric_limits<std::int64_t>::max()) {
        ++count;
    }
    record.count = count;
    record.lastUsed = now;

    Bindings bindings = bindings_.get();
    const std::string normalized = normalizedQuery(query);
    if (!normalized.empty()) {
        bindings[normalized] = itemID;
    }

    setRecords(std::move(records));
    setBindings(std::move(bindings));
    persist();
}

void UsageStore::setBindings(Bindings bindings) {
    VELTO_CHECK_SEQUENCE(sequence_);
    // The cached binding points into the map being replaced; readers told of the change may already ask.
    cacheValid_ = false;
    bindings_.set(std::move(bindings));
}

const std::string* UsageStore::boundItem(std::string_view query) const {
    if (cacheValid_ && cachedQuery_ == query) {
        return cachedBinding_;
    }
    const auto& bindings = bindings_.get();
    const auto it = bindings.find(normalizedQuery(query));
    cachedQuery_.assign(query);
    cachedBinding_ = it == bindings.end() ? nullptr : &it->second;
    cacheValid_ = true;
    return cachedBinding_;
}

double UsageStore::boost(const std::string& itemID, std::string_view query) const {
    double value = 0;
    const auto& records = records_.get();
    const auto it = mayHaveRecord(itemID) ? records.find(itemID) : records.end();
    if (it != records.end()) {
        const Record& record = it->second;
        double age = secondsSinceReferenceDate(platform().clock().now()) - record.lastUsed;
        // A run dated in the future (a clock that was ahead, then set right) counts as a run now, so it
        // cannot outweigh everything else.
        if (!(age > 0)) {
            age = 0;
        }
        const double days = age / 86400.0;
        const double count = record.count < 1 ? 1.0 : static_cast<double>(record.count);
        const double part = 28.0 * std::exp2(days / -14.0) * std::log2(count + 1.0);
        if (std::isfinite(part) && part > 0) {
            value = part;
        }
    }
    if (!query.empty()) {
        const std::string* bound = boundItem(query);
        if (bound != nullptr && *bound == itemID) {
            value += 400;
        }
    }
    return value;
}

void UsageStore::prune(const std::set<std::string>& keeping,
                       const std::function<bool(const std::string&)>& sparing) {
    VELTO_CHECK_SEQUENCE(sequence_);
    const auto dropped = [&](const std::string& id) {
        return keeping.count(id) == 0 && !(sparing && sparing(id));
    };
    std::vector<std::string> recordIDs;
    for (const auto& [id, record] : records_.get()) {
        if (dropped(id)) {
            recordIDs.push_back(id);
        }
    }
    std::vector<std::string> bindingQueries;
    for (const auto& [query, id] : bindings_.get()) {
        if (dropped(id)) {
            bindingQueries.push_back(query);
        }
    }
    if (recordIDs.empty() && bindingQueries.empty()) {
        return;
    }
    Records records = records_.get();
    for (const auto& id : recordIDs) {
        records.erase(id);
    }
    Bindings bindings = bindings_.get();
    for (const auto& query : bindingQueries) {
        bindings.erase(query);
    }
    setRecords(std::move(records));
    setBindings(std::move(bindings));
    persist();
}

void UsageStore::reset() {
    VELTO_CHECK_SEQUENCE(sequence_);
    setRecords({});
    setBindings({});
    persist();
}

void UsageStore::persist() {
    Json::Value object = Json::Value::object();
    for (const auto& [id, record] : records_.get()) {
        object[id] = Json::Value{{"count", record.count}, {"lastUsed", record.lastUsed}};
    }
    const std::string text = Json::dump(object);
    defaults_.set(recordsKey, PropertyData{std::vector<std::uint8_t>(text.begin(), text.end())});

    PropertyDictionary bindings;
    for (const auto& [query, id] : bindings_.get()) {
        bindings.emplace(query, PropertyValue(id));
    }
    defaults_.set(bindingsKey, PropertyValue(std::move(bindings)));
}

} // namespace velto
