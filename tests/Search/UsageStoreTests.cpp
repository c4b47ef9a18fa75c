#include "Search/UsageStore.hpp"

#include "Base/Json.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace velto {
namespace {

using namespace std::chrono_literals;
constexpr auto day = 24h;

PropertyData data(const std::string& text) {
    return PropertyData{std::vector<std::uint8_t>(text.begin(), text.end())};
}

std::optional<Json::Value> storedRecords(const SimUserDefaults& defaults) {
    const auto value = defaults.storedValue(UsageStore::recordsKey);
    if (!value || !value->isData()) {
        return std::nullopt;
    }
    const auto& bytes = value->asData()->bytes;
    return Json::parse(std::string(bytes.begin(), bytes.end()));
}

class UsageStoreTest : public ::testing::Test {
protected:
    SimUserDefaults& defaults() { return sim.userDefaults(); }

    SimPlatform sim;
};

TEST_F(UsageStoreTest, LearnsARunUnderTheNormalizedQuery) {
    UsageStore usage(defaults());
    EXPECT_EQ(usage.boost("app:safari", ""), 0);
    EXPECT_EQ(usage.boost("app:safari", "saf"), 0);

    usage.record("app:safari", "  Saf ");
    EXPECT_EQ(usage.boost("app:safari", ""), 28);
    for (const char* bound : {"saf", "SAF", " saf", "\tsaf  "}) {
        EXPECT_EQ(usage.boost("app:safari", bound), 428) << bound;
    }
    EXPECT_EQ(usage.boost("app:safari", "safari"), 28);
    EXPECT_EQ(usage.boost("app:other", "saf"), 0);
    EXPECT_EQ(usage.bindings(), (UsageStore::Bindings{{"saf", "app:safari"}}));
}

TEST_F(UsageStoreTest, AnotherPickForTheSameQueryMovesTheBinding) {
    UsageStore usage(defaults());
    usage.record("app:a", "no");
    sim.advance(day * 14);
    usage.record("app:b", "NO");
    EXPECT_EQ(usage.boost("app:b", "no"), 428);
    EXPECT_EQ(usage.boost("app:a", "no"), 14);
    EXPECT_EQ(usage.records().at("app:a").count, 1);
}

TEST_F(UsageStoreTest, ABlankQueryCountsTheRunButBindsNothing) {
    UsageStore usage(defaults());
    usage.record("app:a", "   ");
    usage.record("app:a", "");
    EXPECT_EQ(usage.records().at("app:a").count, 2);
    EXPECT_TRUE(usage.bindings().empty());
    // Inner spaces stay: 'dark mode' and 'darkmode' are different keys.
    usage.record("cmd:dark", "Dark Mode");
    EXPECT_EQ(usage.boost("cmd:dark", "dark mode"), 400 + 28 * std::log2(2.0));
    EXPECT_EQ(usage.boost("cmd:dark", "darkmode"), 28);
}

struct BoostCase {
    int runs;
    std::chrono::hours sinceLastRun;
    double boost;
};

TEST_F(UsageStoreTest, TheBoostGrowsWithRunsAndHalvesEveryFourteenDays) {
    const std::vector<BoostCase> cases = {
        {1, 0h, 28},
        {3, 0h, 56},
        {7, 0h, 84},
        {1, day * 14, 14},
        {1, day * 28, 7},
        {3, day * 14, 28},
        {1, day * 7, 28 / std::sqrt(2.0)},
        {1, day * 140, 28.0 / 1024},
    };
    for (const auto& c : cases) {
        SimPlatform fresh;
        UsageStore usage(fresh.userDefaults());
        for (int i = 0; i < c.runs; ++i) {
            usage.record("app:a", "");
        }
        fresh.advance(c.sinceLastRun);
        EXPECT_DOUBLE_EQ(usage.boost("app:a", ""), c.boost)
            << c.runs << " runs, " << c.sinceLastRun.count() << "h";
    }
}

TEST_F(UsageStoreTest, ARunDatedInTheFutureCountsAsNow) {
    UsageStore usage(defaults());
    const auto now = sim.clock().now();
    // The clock was a year ahead when the item ran, then was set right.
    sim.clock().setNow(now + day * 365);
    usage.record("app:a", "");
    sim.clock().setNow(now);
    EXPECT_EQ(usage.boost("app:a", ""), 28);
    // Once the date has passed, the run ages as any other.
    sim.clock().setNow(now + day * (365 + 14));
    EXPECT_EQ(usage.boost("app:a", ""), 14);
}

TEST_F(UsageStoreTest, AStoredCountBelowOneCountsAsOne) {
    const double now = UsageStore::secondsSinceReferenceDate(sim.clock().now());
    Json::Value records = Json::Value::object();
    records["app:zero"] = {{"count", 0}, {"lastUsed", now}};
    records["app:negative"] = {{"count", -5}, {"lastUsed", now}};
    records["app:lowest"] = {{"count", std::numeric_limits<std::int64_t>::min()}, {"lastUsed", now}};
    records["app:highest"] = {{"count", std::numeric_limits<std::int64_t>::max()}, {"lastUsed", now}};
    defaults().set(UsageStore::recordsKey, data(Json::dump(records)));
    UsageStore usage(defaults());
    for (const char* id : {"app:zero", "app:negative", "app:lowest"}) {
        EXPECT_EQ(usage.boost(id, ""), 28) << id;
    }
    EXPECT_DOUBLE_EQ(usage.boost("app:highest", ""), 28 * 63.0);

    // A run adds one to the count it stands for, and the highest count stays where it is.
    usage.record("app:negative", "");
    usage.record("app:highest", "");
    EXPECT_EQ(usage.records().at("app:negative").count, 2);
    EXPECT_EQ(usage.records().at("app:highest").count, std::numeric_limits<std::int64_t>::max());
}

TEST_F(UsageStoreTest, StoresRecordsAsJSONDataAndBindingsAsADictionary) {
    UsageStore usage(defaults());
    usage.record("app:a", "A");
    sim.advance(1500ms);
    usage.record("app:a", "b");
    const auto json = storedRecords(defaults());
    ASSERT_TRUE(json);
    ASSERT_TRUE(json->is_object());
    ASSERT_EQ(json->size(), 1u);
    const auto& record = (*json)["app:a"];
    EXPECT_EQ(record["count"], 2);
    ASSERT_TRUE(record["count"].is_number_integer());
    EXPECT_DOUBLE_EQ(record["lastUsed"].get<double>(),
                     UsageStore::secondsSinceReferenceDate(sim.clock().now()));
    // Compact: no spaces or line breaks.
    const auto bytes = defaults().storedValue(UsageStore::recordsKey)->asData()->bytes;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find_first_of(" \n"), std::string::npos);

    const auto bindings = defaults().storedValue(UsageStore::bindingsKey);
    ASSERT_TRUE(bindings);
    EXPECT_EQ(*bindings, PropertyValue(PropertyDictionary{{"a", "app:a"}, {"b", "app:a"}}));

    // What is stored loads again.
    const UsageStore reloaded(defaults());
    EXPECT_EQ(reloaded.records(), usage.records());
    EXPECT_EQ(reloaded.bindings(), usage.bindings());
}

TEST_F(UsageStoreTest, DatesCountFromTheStartOf2001) {
    EXPECT_EQ(UsageStore::secondsSinceReferenceDate(std::chrono::system_clock::time_point(978307200s)), 0);
    EXPECT_EQ(
        UsageStore::secondsSinceReferenceDate(std::chrono::system_clock::time_point(978307200s + 1500ms)),
        1.5);
}

struct UnreadableCase {
    std::string name;
    std::optional<PropertyValue> records;
};

TEST_F(UsageStoreTest, UnreadableRecordsLoadEmptyAndAreLeftAsStored) {
    const std::vector<UnreadableCase> cases = {
        {"not JSON", data("{not json")},
        {"not an object", data("[1,2]")},
        {"no lastUsed", data(R"({"a":{"count":1}})")},
        {"no count", data(R"({"a":{"lastUsed":3.5}})")},
        {"count of another type", data(R"({"a":{"count":"1","lastUsed":3.5}})")},
        {"fractional count", data(R"({"a":{"count":1.5,"lastUsed":3.5}})")},
        {"count too large", data(R"({"a":{"count":18446744073709551615,"lastUsed":3.5}})")},
        {"lastUsed of another type", data(R"({"a":{"count":1,"lastUsed":"today"}})")},
        {"record not an object", data(R"({"a":1})")},
        {"one bad record among good ones", data(R"({"a":{"count":1,"lastUsed":3.5},"b":{"count":1}})")},
        {"text instead of data", PropertyValue(R"({"a":{"count":1,"lastUsed":3.5}})")},
        {"empty data", data("")},
    };
    for (const auto& c : cases) {
        SimPlatform fresh;
        auto& stored = fresh.userDefaults();
        if (c.records) {
            stored.set(UsageStore::recordsKey, *c.records);
        }
        stored.set(UsageStore::bindingsKey, PropertyDictionary{{"saf", "app:safari"}});
        const std::size_t writes = stored.writeCount();
        const UsageStore usage(stored);
        EXPECT_TRUE(usage.records().empty()) << c.name;
        EXPECT_EQ(usage.bindings(), (UsageStore::Bindings{{"saf", "app:safari"}})) << c.name;
        EXPECT_EQ(usage.boost("app:safari", "saf"), 400) << c.name;
        EXPECT_EQ(stored.writeCount(), writes) << c.name;
        EXPECT_EQ(stored.storedValue(UsageStore::recordsKey), c.records) << c.name;
    }
}

TEST_F(UsageStoreTest, ReadsWholeCountsWrittenWithAFraction) {
    defaults().set(UsageStore::recordsKey,
                   data(R"({"a":{"count":3.0,"lastUsed":3},"b":{"count":1,"lastUsed":2.5}})"));
    const UsageStore usage(defaults());
    EXPECT_EQ(usage.records().at("a"), (UsageStore::Record{3, 3}));
    EXPECT_EQ(usage.records().at("b"), (UsageStore::Record{1, 2.5}));
}

TEST_F(UsageStoreTest, BindingsThatAreNotAllTextsLoadEmpty) {
    const std::vector<PropertyValue> cases = {
        PropertyDictionary{{"a", "app:a"}, {"b", 3}},
        PropertyValue("app:a"),
        PropertyArray{PropertyValue("app:a")},
    };
    for (const auto& bindings : cases) {
        SimPlatform fresh;
        fresh.userDefaults().set(UsageStore::recordsKey, data(R"({"app:a":{"count":1,"lastUsed":3}})"));
        fresh.userDefaults().set(UsageStore::bindingsKey, bindings);
        const UsageStore usage(fresh.userDefaults());
        EXPECT_TRUE(usage.bindings().empty());
        EXPECT_EQ(usage.records().size(), 1u);
    }
}

TEST_F(UsageStoreTest, PruningDropsWhatIsNeitherKeptNorSpared) {
    UsageStore usage(defaults());
    usage.record("app:a", "a");
    usage.record("app:gone", "g");
    usage.record("menu:x", "m");
    usage.record("glyph:😀", "smile");
    usage.prune({"app:a"}, [](const std::string& id) { return id.rfind("menu:", 0) == 0; });
    EXPECT_EQ(usage.records().size(), 2u);
    EXPECT_TRUE(usage.records().count("app:a"));
    EXPECT_TRUE(usage.records().count("menu:x"));
    EXPECT_EQ(usage.bindings(), (UsageStore::Bindings{{"a", "app:a"}, {"m", "menu:x"}}));
    const UsageStore reloaded(defaults());
    EXPECT_EQ(reloaded.records(), usage.records());
    EXPECT_EQ(reloaded.bindings(), usage.bindings());
}

TEST_F(UsageStoreTest, PruningNothingWritesNothing) {
    UsageStore usage(defaults());
    usage.record("app:a", "a");
    const std::size_t writes = defaults().writeCount();
    int told = 0;
    auto subscription = usage.subscribeRecords([&](const UsageStore::Records&) { ++told; });
    usage.prune({"app:a"}, nullptr);
    EXPECT_EQ(defaults().writeCount(), writes);
    EXPECT_EQ(told, 0);
}

TEST_F(UsageStoreTest, PruningOnlyABindingStillPersists) {
    // The binding's item has no record (as after an older pruning); the bound item is gone.
    defaults().set(UsageStore::recordsKey, data(R"({"app:a":{"count":1,"lastUsed":3}})"));
    defaults().set(UsageStore::bindingsKey,
                   PropertyDictionary{{"a", "app:a"}, {"k", "app:kept"}, {"g", "app:gone"}});
    UsageStore usage(defaults());
    const std::size_t writes = defaults().writeCount();
    usage.prune({"app:a", "app:kept"}, nullptr);
    EXPECT_GT(defaults().writeCount(), writes);
    // A binding whose item is kept survives although that item has no record.
    EXPECT_EQ(usage.bindings(), (UsageStore::Bindings{{"a", "app:a"}, {"k", "app:kept"}}));
    EXPECT_EQ(*defaults().storedValue(UsageStore::bindingsKey),
              PropertyValue(PropertyDictionary{{"a", "app:a"}, {"k", "app:kept"}}));
    EXPECT_EQ(usage.records().size(), 1u);
}

TEST_F(UsageStoreTest, ResetEmptiesBothAndTellsReaders) {
    UsageStore usage(defaults());
    usage.record("app:a", "a");
    int recordsTold = 0;
    int bindingsTold = 0;
    auto s1 = usage.subscribeRecords([&](const UsageStore::Records& records) {
        EXPECT_TRUE(records.empty());
        ++recordsTold;
    });
    auto s2 = usage.subscribeBindings([&](const UsageStore::Bindings&) { ++bindingsTold; });
    usage.reset();
    EXPECT_EQ(recordsTold, 1);
    EXPECT_EQ(bindingsTold, 1);
    EXPECT_EQ(usage.boost("app:a", "a"), 0);
    const auto json = storedRecords(defaults());
    ASSERT_TRUE(json);
    EXPECT_EQ(*json, Json::Value::object());
    EXPECT_EQ(*defaults().storedValue(UsageStore::bindingsKey), PropertyValue(PropertyDictionary{}));
}

TEST_F(UsageStoreTest, ReadersAreToldOfEveryRecordedRun) {
    UsageStore usage(defaults());
    std::vector<std::int64_t> counts;
    std::vector<std::size_t> bindingCounts;
    auto s1 = usage.subscribeRecords(
        [&](const UsageStore::Records& records) { counts.push_back(records.at("app:a").count); });
    auto s2 = usage.subscribeBindings(
        [&](const UsageStore::Bindings& bindings) { bindingCounts.push_back(bindings.size()); });
    usage.record("app:a", "a");
    usage.record("app:a", "a"); // the binding is unchanged: its readers hear nothing
    usage.record("app:a", "b");
    EXPECT_EQ(counts, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(bindingCounts, (std::vector<std::size_t>{1, 2}));
}

TEST_F(UsageStoreTest, AReaderToldOfAChangeSeesTheNewBindings) {
    UsageStore usage(defaults());
    usage.record("app:a", "x");
    double seen = -1;
    auto subscription =
        usage.subscribeRecords([&](const UsageStore::Records&) { seen = usage.boost("app:b", "x"); });
    usage.record("app:b", "x");
    // Told of the records before the bindings moved, the reader saw the old binding...
    EXPECT_EQ(seen, 28);
    // ...and what it cached is not kept once they did.
    EXPECT_EQ(usage.boost("app:b", "x"), 428);
    EXPECT_EQ(usage.boost("app:a", "x"), 28);
}

} // namespace
} // namespace velto
