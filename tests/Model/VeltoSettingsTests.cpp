#include "Model/VeltoSettings.hpp"

#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velto {
namespace {

using std::nullopt;
using std::optional;
using std::string;

PropertyValue data(const string& text) {
    return PropertyData{std::vector<std::uint8_t>(text.begin(), text.end())};
}

string text(const PropertyValue& value) {
    const PropertyData* d = value.asData();
    return d ? string(d->bytes.begin(), d->bytes.end()) : string();
}

// Equal, counting a stored NaN as the NaN it is.
bool identical(const PropertyValue& a, const PropertyValue& b) {
    if (a.isReal() && b.isReal() && std::isnan(*a.asReal()) && std::isnan(*b.asReal())) {
        return true;
    }
    return a == b;
}

class VeltoSettingsTest : public ::testing::Test {
protected:
    SimPlatform sim;
    SimUserDefaults& defaults = sim.userDefaults();

    std::unique_ptr<VeltoSettings> load() { return std::make_unique<VeltoSettings>(defaults); }
    void store(const string& key, PropertyValue value) { defaults.set(key, std::move(value)); }
};

TEST_F(VeltoSettingsTest, FreshStoreGivesEveryDefaultAndWritesNothing) {
    const auto s = load();
    EXPECT_EQ(s->activation(), Activation::rightCommand);
    EXPECT_EQ(s->keyCombo(), KeyCombo(49, ModifierFlag::option));
    EXPECT_EQ(s->glyphCombo(), nullopt);
    EXPECT_FALSE(s->capsLockIsHyper());
    EXPECT_FALSE(s->ownsHyperMapping());
    EXPECT_EQ(s->panelPlacement(), (PanelPlacement{0.5, 0.22}));
    EXPECT_EQ(s->searchEngine(), WebSearchEngine::duckDuckGo);
    EXPECT_TRUE(s->extraDirectories().empty());
    EXPECT_EQ(s->maximumResults(), 8);
    EXPECT_EQ(s->fontSize(), 16.0);
    EXPECT_TRUE(s->usesGlass());
    EXPECT_FALSE(s->startsCompact());
    EXPECT_FALSE(s->showsAppSwitcher());
    EXPECT_EQ(s->switcherIconSize(), 26.0);
    EXPECT_TRUE(s->switcherHasBackground());
    EXPECT_FALSE(s->replacesCommandTab());
    EXPECT_EQ(s->commandTabIconSize(), 26.0);
    EXPECT_EQ(s->commandTabPosition(), CommandTabPosition::withLauncher);
    EXPECT_TRUE(s->includesSystemCommands());
    EXPECT_TRUE(s->includesShortcuts());
    EXPECT_TRUE(s->includesSettingsPanes());
    EXPECT_TRUE(s->includesAudioOutputs());
    EXPECT_TRUE(s->includesRunningApps());
    EXPECT_TRUE(s->includesScripts());
    EXPECT_TRUE(s->includesMenuItems());
    EXPECT_EQ(s->bangs(), Bang::starters());
    EXPECT_TRUE(s->urlAliases().empty());
    EXPECT_FALSE(s->launchAtLogin());
    EXPECT_EQ(&s->defaults(), &defaults);

    EXPECT_EQ(defaults.writeCount(), 0u);
    EXPECT_TRUE(defaults.stored().empty());
}

TEST_F(VeltoSettingsTest, RegistersThirteenDefaultsInMemoryOnly) {
    const auto s = load();
    const PropertyDictionary expected = {
        {"activation", "rightCommand"},
        {"searchEngine", "duckDuckGo"},
        {"maximumResults", std::int64_t{8}},
        {"fontSize", 16.0},
        {"usesGlass", true},
        {"includesSystemCommands", true},
        {"includesShortcuts", true},
        {"includesScripts", true},
        {"includesMenuItems", true},
        {"switcherIconSize", 26.0},
        {"switcherHasBackground", true},
        {"commandTabIconSize", 26.0},
        {"commandTabPosition", "withLauncher"},
    };
    EXPECT_EQ(defaults.registered(), expected);
    EXPECT_TRUE(defaults.stored().empty());
}

TEST_F(VeltoSettingsTest, StoredValuesAreRead) {
    store("activation", "keyCombo");
    store("keyCombo", "40:1179648");
    store("glyphCombo", "41:1048576");
    store("capsLockIsHyper", true);
    store("ownsHyperMapping", true);
    store("panelPlacement", "0.3:0.6");
    store("searchEngine", "kagi");
    store("extraDirectories", PropertyArray{"/opt/apps", "/home/me/Tools"});
    store("maximumResults", 12);
    store("fontSize", 18.5);
    store("usesGlass", false);
    store("startsCompact", true);
    store("showsAppSwitcher", true);
    store("switcherIconSize", 32.0);
    store("switcherHasBackground", false);
    store("replacesCommandTab", true);
    store("commandTabIconSize", 40.0);
    store("commandTabPosition", "bottom");
    store("includesSystemCommands", false);
    store("includesShortcuts", false);
    store("includesSettingsPanes", true);
    store("includesScripts", false);
    store("includesMenuItems", false);
    store("bangs", data(R"([{"keyword":"r","name":"Rust","template":"https://r.rs/?q={query}",)"
                        R"("id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"}])"));
    store("urlAliases",
          data(R"([{"alias":"gh","url":"github.com","id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5E"}])"));
    sim.loginItems().statusValue = LoginItemStatus::enabled;
    const std::size_t writes = defaults.writeCount();

    const auto s = load();
    EXPECT_EQ(s->activation(), Activation::keyCombo);
    EXPECT_EQ(s->keyCombo(), KeyCombo(40, ModifierFlag::command | ModifierFlag::shift));
    EXPECT_EQ(s->glyphCombo(), KeyCombo(41, ModifierFlag::command));
    EXPECT_TRUE(s->capsLockIsHyper());
    EXPECT_TRUE(s->ownsHyperMapping());
    EXPECT_EQ(s->panelPlacement(), (PanelPlacement{0.3, 0.6}));
    EXPECT_EQ(s->searchEngine(), WebSearchEngine::kagi);
    EXPECT_EQ(s->extraDirectories(), (std::vector<string>{"/opt/apps", "/home/me/Tools"}));
    EXPECT_EQ(s->maximumResults(), 12);
    EXPECT_EQ(s->fontSize(), 18.5);
    EXPECT_FALSE(s->usesGlass());
    EXPECT_TRUE(s->startsCompact());
    EXPECT_TRUE(s->showsAppSwitcher());
    EXPECT_EQ(s->switcherIconSize(), 32.0);
    EXPECT_FALSE(s->switcherHasBackground());
    EXPECT_TRUE(s->replacesCommandTab());
    EXPECT_EQ(s->commandTabIconSize(), 40.0);
    EXPECT_EQ(s->commandTabPosition(), CommandTabPosition::bottom);
    EXPECT_FALSE(s->includesSystemCommands());
    EXPECT_FALSE(s->includesShortcuts());
    EXPECT_TRUE(s->includesSettingsPanes());
    EXPECT_FALSE(s->includesAudioOutputs());
    EXPECT_FALSE(s->includesRunningApps());
    EXPECT_FALSE(s->includesScripts());
    EXPECT_FALSE(s->includesMenuItems());
    ASSERT_EQ(s->bangs().size(), 1u);
    EXPECT_EQ(s->bangs()[0],
              Bang("r", "Rust", "https://r.rs/?q={query}", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
    ASSERT_EQ(s->urlAliases().size(), 1u);
    EXPECT_EQ(s->urlAliases()[0], URLAlias("gh", "github.com", "E621E1F8-C36C-495A-93FC-0C247A3E6E5E"));
    EXPECT_TRUE(s->launchAtLogin());
    EXPECT_EQ(defaults.writeCount(), writes);
}

// Each row: what is stored under one key, and what the property then reads. Nothing is rewritten.
TEST_F(VeltoSettingsTest, UnreadableStoredValuesFallBackWithoutRewritingStorage) {
    struct Case {
        string key;
        PropertyValue stored;
        std::function<void(const VeltoSettings&)> check;
    };
    const KeyCombo optionSpace(49, ModifierFlag::option);
    const PanelPlacement home{0.5, 0.22};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        {"activation", "RightCommand", [](auto& s) { EXPECT_EQ(s.activation(), Activation::rightCommand); }},
        {"activation", "capsLock", [](auto& s) { EXPECT_EQ(s.activation(), Activation::capsLock); }},
        {"activation", 3, [](auto& s) { EXPECT_EQ(s.activation(), Activation::rightCommand); }},
        {"activation", data("keyCombo"),
         [](auto& s) { EXPECT_EQ(s.activation(), Activation::rightCommand); }},
        {"keyCombo", "49", [&](auto& s) { EXPECT_EQ(s.keyCombo(), optionSpace); }},
        {"keyCombo", "two:words", [&](auto& s) { EXPECT_EQ(s.keyCombo(), optionSpace); }},
        {"keyCombo", "", [&](auto& s) { EXPECT_EQ(s.keyCombo(), optionSpace); }},
        {"keyCombo", 49, [&](auto& s) { EXPECT_EQ(s.keyCombo(), optionSpace); }},
        {"keyCombo", "49::1048576",
         [](auto& s) { EXPECT_EQ(s.keyCombo(), KeyCombo(49, ModifierFlag::command)); }},
        {"glyphCombo", "", [](auto& s) { EXPECT_EQ(s.glyphCombo(), nullopt); }},
        {"glyphCombo", "junk", [](auto& s) { EXPECT_EQ(s.glyphCombo(), nullopt); }},
        {"glyphCombo", PropertyArray{}, [](auto& s) { EXPECT_EQ(s.glyphCombo(), nullopt); }},
        {"panelPlacement", "0.5", [&](auto& s) { EXPECT_EQ(s.panelPlacement(), home); }},
        {"panelPlacement", "left:top", [&](auto& s) { EXPECT_EQ(s.panelPlacement(), home); }},
        {"panelPlacement", "inf:0.3", [&](auto& s) { EXPECT_EQ(s.panelPlacement(), home); }},
        {"panelPlacement", "0.1:nan", [&](auto& s) { EXPECT_EQ(s.panelPlacement(), home); }},
        {"panelPlacement", 0.5, [&](auto& s) { EXPECT_EQ(s.panelPlacement(), home); }},
        {"searchEngine", "Google", [](auto& s) { EXPECT_EQ(s.searchEngine(), WebSearchEngine::duckDuckGo); }},
        {"searchEngine", "bing", [](auto& s) { EXPECT_EQ(s.searchEngine(), WebSearchEngine::bing); }},
        {"commandTabPosition", "middle",
         [](auto& s) { EXPECT_EQ(s.commandTabPosition(), CommandTabPosition::withLauncher); }},
        {"extraDirectories", PropertyArray{"/a", 7},
         [](auto& s) { EXPECT_TRUE(s.extraDirectories().empty()); }},
        {"extraDirectories", "/a", [](auto& s) { EXPECT_TRUE(s.extraDirectories().empty()); }},
        {"extraDirectories", PropertyArray{}, [](auto& s) { EXPECT_TRUE(s.extraDirectories().empty()); }},
        {"maximumResults", "many", [](auto& s) { EXPECT_EQ(s.maximumResults(), 8); }},
        {"maximumResults", data("12"), [](auto& s) { EXPECT_EQ(s.maximumResults(), 8); }},
        {"maximumResults", nan, [](auto& s) { EXPECT_EQ(s.maximumResults(), 8); }},
        {"maximumResults", "12", [](auto& s) { EXPECT_EQ(s.maximumResults(), 12); }},
        {"maximumResults", 9.9, [](auto& s) { EXPECT_EQ(s.maximumResults(), 9); }},
        {"fontSize", data("18"), [](auto& s) { EXPECT_EQ(s.fontSize(), 16.0); }},
        {"fontSize", nan, [](auto& s) { EXPECT_EQ(s.fontSize(), 16.0); }},
        {"fontSize", inf, [](auto& s) { EXPECT_EQ(s.fontSize(), 16.0); }},
        {"fontSize", "large", [](auto& s) { EXPECT_EQ(s.fontSize(), 16.0); }},
        {"fontSize", 20, [](auto& s) { EXPECT_EQ(s.fontSize(), 20.0); }},
        {"fontSize", "13.5", [](auto& s) { EXPECT_EQ(s.fontSize(), 13.5); }},
        {"switcherIconSize", PropertyArray{}, [](auto& s) { EXPECT_EQ(s.switcherIconSize(), 26.0); }},
        {"commandTabIconSize", PropertyDictionary{},
         [](auto& s) { EXPECT_EQ(s.commandTabIconSize(), 26.0); }},
        {"usesGlass", data("NO"), [](auto& s) { EXPECT_TRUE(s.usesGlass()); }},
        {"usesGlass", PropertyArray{false}, [](auto& s) { EXPECT_TRUE(s.usesGlass()); }},
        {"usesGlass", "NO", [](auto& s) { EXPECT_FALSE(s.usesGlass()); }},
        {"usesGlass", 0, [](auto& s) { EXPECT_FALSE(s.usesGlass()); }},
        {"startsCompact", "YES", [](auto& s) { EXPECT_TRUE(s.startsCompact()); }},
        {"startsCompact", PropertyDate{5}, [](auto& s) { EXPECT_FALSE(s.startsCompact()); }},
        {"bangs", data("not json"), [](auto& s) { EXPECT_EQ(s.bangs(), Bang::starters()); }},
        {"bangs", data(R"({"keyword":"g"})"), [](auto& s) { EXPECT_EQ(s.bangs(), Bang::starters()); }},
        {"bangs", data(R"([{"keyword":"g","name":"G","template":"t"}])"),
         [](auto& s) { EXPECT_EQ(s.bangs(), Bang::starters()); }},
        {"bangs", "[]", [](auto& s) { EXPECT_EQ(s.bangs(), Bang::starters()); }},
        {"bangs", data("[]"), [](auto& s) { EXPECT_TRUE(s.bangs().empty()); }},
        {"urlAliases", data("[{]"), [](auto& s) { EXPECT_TRUE(s.urlAliases().empty()); }},
        {"urlAliases", data(R"([{"alias":"a","url":"u"}])"),
         [](auto& s) { EXPECT_TRUE(s.urlAliases().empty()); }},
        {"urlAliases", 5, [](auto& s) { EXPECT_TRUE(s.urlAliases().empty()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " holding a value of type " + ::testing::PrintToString(c.stored.value.index()));
        SimUserDefaults fresh;
        fresh.set(c.key, c.stored);
        const VeltoSettings s(fresh);
        c.check(s);
        EXPECT_EQ(fresh.writeCount(), 1u);
        const auto after = fresh.storedValue(c.key);
        ASSERT_TRUE(after.has_value());
        EXPECT_TRUE(identical(*after, c.stored));
    }
}

TEST_F(VeltoSettingsTest, MaximumResultsKeepsWhatIsStoredAndTheCountUsedIsHeldWithinRange) {
    struct Case {
        PropertyValue stored;
        std::int64_t read;
        std::int64_t used;
    };
    const std::vector<Case> cases = {
        {-5, -5, 0},
        {0, 0, 0},
        {1000, 1000, 1000},
        {1001, 1001, 1000},
        {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max(), 1000},
        {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min(), 0},
        {"-3", -3, 0},
    };
    for (const auto& c : cases) {
        SimUserDefaults fresh;
        fresh.set("maximumResults", c.stored);
        const VeltoSettings s(fresh);
        EXPECT_EQ(s.maximumResults(), c.read) << ::testing::PrintToString(c.stored.value.index());
        EXPECT_EQ(s.resultCount(), c.used) << ::testing::PrintToString(c.stored.value.index());
        EXPECT_EQ(fresh.storedValue("maximumResults"), c.stored);
    }

    // An assignment is stored as assigned; only the count used is held within range.
    auto s = load();
    s->maximumResults.set(-1);
    EXPECT_EQ(s->maximumResults(), -1);
    EXPECT_EQ(s->resultCount(), 0);
    EXPECT_EQ(defaults.storedValue("maximumResults"), PropertyValue(std::int64_t{-1}));
    s->maximumResults.set(5000);
    EXPECT_EQ(s->maximumResults(), 5000);
    EXPECT_EQ(s->resultCount(), 1000);
    EXPECT_EQ(defaults.storedValue("maximumResults"), PropertyValue(std::int64_t{5000}));
    s->maximumResults.set(12);
    EXPECT_EQ(s->resultCount(), 12);
}

TEST_F(VeltoSettingsTest, BadStoredValueStaysUntilTheNextAssignmentOverwritesIt) {
    store("urlAliases", data("garbage"));
    auto s = load();
    EXPECT_EQ(defaults.storedValue("urlAliases"), data("garbage"));
    s->urlAliases.update([](auto& list) { list.emplace_back("gh", "github.com"); });
    const auto decoded = URLAlias::decodeList(text(*defaults.storedValue("urlAliases")));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, s->urlAliases());
}

// One property's write-through: an equal value writes the key again and tells nobody; a different one tells
// the readers once and writes its stored form.
template <class T>
void checkWriteThrough(SimUserDefaults& defaults, VeltoSettings::Setting<T>& setting, const T& other,
                       const PropertyValue& otherStored) {
    SCOPED_TRACE(setting.key());
    int heard = 0;
    std::optional<T> lastHeard;
    auto subscription = setting.subscribe([&](const T& value) {
        ++heard;
        lastHeard = value;
    });
    const T current = setting.get();
    std::size_t writes = defaults.writeCount();

    EXPECT_FALSE(setting.set(current));
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(defaults.writeCount(), writes + 1);
    EXPECT_TRUE(defaults.storedValue(setting.key()).has_value());

    EXPECT_TRUE(setting.set(other));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(lastHeard, other);
    EXPECT_EQ(setting.get(), other);
    EXPECT_EQ(defaults.writeCount(), writes + 2);
    EXPECT_EQ(defaults.storedValue(setting.key()), otherStored);

    EXPECT_FALSE(setting.set(other));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(defaults.writeCount(), writes + 3);
}

TEST_F(VeltoSettingsTest, EveryAssignmentWritesItsKeyAndOnlyChangesNotify) {
    auto s = load();
    const KeyCombo commandK(40, ModifierFlag::command);
    checkWriteThrough(defaults, s->activation, Activation::capsLock, "capsLock");
    checkWriteThrough(defaults, s->keyCombo, commandK, "40:1048576");
    checkWriteThrough(defaults, s->glyphCombo, optional<KeyCombo>(commandK), "40:1048576");
    checkWriteThrough(defaults, s->capsLockIsHyper, true, true);
    checkWriteThrough(defaults, s->ownsHyperMapping, true, true);
    checkWriteThrough(defaults, s->panelPlacement, PanelPlacement{0.25, 0.1}, "0.25:0.1");
    checkWriteThrough(defaults, s->searchEngine, WebSearchEngine::google, "google");
    checkWriteThrough(defaults, s->extraDirectories, std::vector<string>{"/opt/a", "/b c"},
                      PropertyArray{"/opt/a", "/b c"});
    checkWriteThrough(defaults, s->maximumResults, std::int64_t{20}, std::int64_t{20});
    checkWriteThrough(defaults, s->fontSize, 13.0, 13.0);
    checkWriteThrough(defaults, s->usesGlass, false, false);
    checkWriteThrough(defaults, s->startsCompact, true, true);
    checkWriteThrough(defaults, s->showsAppSwitcher, true, true);
    checkWriteThrough(defaults, s->switcherIconSize, 30.0, 30.0);
    checkWriteThrough(defaults, s->switcherHasBackground, false, false);
    checkWriteThrough(defaults, s->replacesCommandTab, true, true);
    checkWriteThrough(defaults, s->commandTabIconSize, 22.5, 22.5);
    checkWriteThrough(defaults, s->commandTabPosition, CommandTabPosition::center, "center");
    checkWriteThrough(defaults, s->includesSystemCommands, false, false);
    checkWriteThrough(defaults, s->includesShortcuts, false, false);
    checkWriteThrough(defaults, s->includesSettingsPanes, false, false);
    checkWriteThrough(defaults, s->includesAudioOutputs, false, false);
    checkWriteThrough(defaults, s->includesRunningApps, false, false);
    checkWriteThrough(defaults, s->includesScripts, false, false);
    checkWriteThrough(defaults, s->includesMenuItems, false, false);
    const std::vector<Bang> bangs = {Bang("r", "Rust", "https://r.rs/?q={query}")};
    checkWriteThrough(defaults, s->bangs, bangs, data(Bang::encodeList(bangs)));
    const std::vector<URLAlias> aliases = {URLAlias("gh", "github.com")};
    checkWriteThrough(defaults, s->urlAliases, aliases, data(URLAlias::encodeList(aliases)));

    // Setting the glyph combination to none stores an empty text.
    s->glyphCombo.set(nullopt);
    EXPECT_EQ(defaults.storedValue("glyphCombo"), PropertyValue(""));
}

TEST_F(VeltoSettingsTest, DefaultsAreStoredInTheirTextForms) {
    auto s = load();
    s->keyCombo.set(s->keyCombo());
    s->panelPlacement.set(s->panelPlacement());
    s->activation.set(s->activation());
    EXPECT_EQ(defaults.storedValue("keyCombo"), PropertyValue("49:524288"));
    EXPECT_EQ(defaults.storedValue("panelPlacement"), PropertyValue("0.5:0.22"));
    EXPECT_EQ(defaults.storedValue("activation"), PropertyValue("rightCommand"));
}

TEST_F(VeltoSettingsTest, WrittenValuesReadBackAtTheNextStart) {
    {
        auto s = load();
        s->activation.set(Activation::rightOption);
        s->glyphCombo.set(KeyCombo(41, ModifierFlag::control | ModifierFlag::option));
        s->panelPlacement.set({1.0 / 3.0, 0.7});
        s->extraDirectories.set({"/x", "/y"});
        s->bangs.set({});
        s->urlAliases.set({URLAlias("mail", "mail.example.com")});
        s->fontSize.set(14.25);
    }
    const auto s = load();
    EXPECT_EQ(s->activation(), Activation::rightOption);
    EXPECT_EQ(s->glyphCombo(), KeyCombo(41, ModifierFlag::control | ModifierFlag::option));
    EXPECT_EQ(s->panelPlacement(), (PanelPlacement{1.0 / 3.0, 0.7}));
    EXPECT_EQ(s->extraDirectories(), (std::vector<string>{"/x", "/y"}));
    // A stored empty list of bangs stays empty: the starters do not come back.
    EXPECT_TRUE(s->bangs().empty());
    ASSERT_EQ(s->urlAliases().size(), 1u);
    EXPECT_EQ(s->urlAliases()[0].alias, "mail");
    EXPECT_EQ(s->fontSize(), 14.25);
}

TEST_F(VeltoSettingsTest, InPlaceChangesAlwaysNotifyAndWriteTheWholeList) {
    auto s = load();
    int heard = 0;
    auto subscription = s->bangs.subscribe([&](const std::vector<Bang>&) { ++heard; });
    const std::size_t writes = defaults.writeCount();

    s->bangs.update([](std::vector<Bang>& list) { list.emplace_back(); });
    EXPECT_EQ(s->bangs().size(), 7u);
    s->bangs.update([](std::vector<Bang>& list) { list[0].keyword = "google"; });
    EXPECT_EQ(s->bangs()[0].keyword, "google");
    // An edit that changes nothing still counts as a change of the list.
    s->bangs.update([](std::vector<Bang>&) {});
    s->bangs.update([](std::vector<Bang>& list) { list.erase(list.begin() + 1); });
    EXPECT_EQ(heard, 4);
    EXPECT_EQ(defaults.writeCount(), writes + 4);
    const auto stored = Bang::decodeList(text(*defaults.storedValue("bangs")));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, s->bangs());
    EXPECT_EQ(s->bangs()[1].keyword, "w");

    s->extraDirectories.update([](std::vector<string>& list) { list.push_back("/opt"); });
    EXPECT_EQ(defaults.storedValue("extraDirectories"), PropertyValue(PropertyArray{"/opt"}));
}

TEST_F(VeltoSettingsTest, ListEqualityComparesEveryFieldOfEveryElement) {
    auto s = load();
    int heard = 0;
    auto subscription = s->bangs.subscribe([&](const std::vector<Bang>&) { ++heard; });
    std::vector<Bang> same = Bang::starters();
    s->bangs.set(same);
    EXPECT_EQ(heard, 0);
    // The same fields under new identifiers are different bangs.
    std::vector<Bang> renewed;
    for (const Bang& b : Bang::starters()) {
        renewed.emplace_back(b.keyword, b.name, b.urlTemplate);
    }
    s->bangs.set(renewed);
    EXPECT_EQ(heard, 1);
}

TEST_F(VeltoSettingsTest, SplitFlagsFollowSystemCommandsUntilFirstAssigned) {
    store("includesSystemCommands", false);
    {
        auto s = load();
        EXPECT_FALSE(s->includesSettingsPanes());
        EXPECT_FALSE(s->includesAudioOutputs());
        EXPECT_FALSE(s->includesRunningApps());
        // Turning system commands back on leaves them off for this run.
        s->includesSystemCommands.set(true);
        EXPECT_FALSE(s->includesSettingsPanes());
        EXPECT_FALSE(defaults.storedValue("includesSettingsPanes").has_value());
    }
    {
        // At the next start they follow again, since none has a key of its own.
        auto s = load();
        EXPECT_TRUE(s->includesSettingsPanes());
        EXPECT_TRUE(s->includesRunningApps());
        // The first assignment writes its own key; from then on it is independent.
        s->includesAudioOutputs.set(false);
        s->includesSystemCommands.set(false);
    }
    auto s = load();
    EXPECT_FALSE(s->includesAudioOutputs());
    EXPECT_FALSE(s->includesSettingsPanes());
    s->includesSystemCommands.set(true);
    s.reset();
    s = load();
    EXPECT_FALSE(s->includesAudioOutputs());
    EXPECT_TRUE(s->includesSettingsPanes());
}

TEST_F(VeltoSettingsTest, SplitFlagWithAnUnreadableValueFollowsSystemCommands) {
    store("includesSystemCommands", false);
    store("includesRunningApps", data("x"));
    const auto s = load();
    EXPECT_FALSE(s->includesRunningApps());
    EXPECT_EQ(defaults.storedValue("includesRunningApps"), data("x"));
}

TEST_F(VeltoSettingsTest, LaunchAtLoginMirrorsTheLoginItem) {
    auto& login = sim.loginItems();
    auto s = load();
    EXPECT_FALSE(s->launchAtLogin());
    std::vector<bool> heard;
    auto subscription = s->launchAtLogin.subscribe([&](const bool& on) { heard.push_back(on); });

    s->launchAtLogin.set(true);
    EXPECT_TRUE(s->launchAtLogin());
    EXPECT_EQ(login.statusValue, LoginItemStatus::enabled);
    EXPECT_EQ(login.registrations, 1);
    // Already registered: nothing is called again.
    s->launchAtLogin.set(true);
    EXPECT_EQ(login.registrations, 1);
    s->launchAtLogin.set(false);
    EXPECT_EQ(login.statusValue, LoginItemStatus::notRegistered);
    EXPECT_EQ(login.unregistrations, 1);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    // It never touches the user defaults.
    EXPECT_FALSE(defaults.storedValue("launchAtLogin").has_value());
    EXPECT_EQ(defaults.writeCount(), 0u);
}

TEST_F(VeltoSettingsTest, LaunchAtLoginFallsBackWhenRegistrationFails) {
    auto& login = sim.loginItems();
    login.failure = "not allowed";
    auto s = load();
    std::vector<bool> heard;
    auto subscription = s->launchAtLogin.subscribe([&](const bool& on) { heard.push_back(on); });

    s->launchAtLogin.set(true);
    EXPECT_FALSE(s->launchAtLogin());
    EXPECT_EQ(login.registrations, 1);
    // The reader that turned it on hears it fall back.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));

    // Removal failing leaves it on, as the login item still is.
    login.failure.reset();
    s->launchAtLogin.set(true);
    login.failure = "busy";
    s->launchAtLogin.set(false);
    EXPECT_TRUE(s->launchAtLogin());
    EXPECT_EQ(login.unregistrations, 1);

    // Only the enabled status counts as on.
    for (auto status : {LoginItemStatus::requiresApproval, LoginItemStatus::notFound}) {
        login.statusValue = status;
        EXPECT_FALSE(load()->launchAtLogin());
    }
}

TEST_F(VeltoSettingsTest, SearchDirectoriesListEachFolderOnceBuiltInsFirst) {
    auto s = load();
    const string home = sim.fileSystem().homeDirectory();
    const std::vector<string> builtIn = {
        "/Applications",
        "/Applications/Utilities",
        "/System/Applications",
        "/System/Applications/Utilities",
        "/System/Library/CoreServices/Applications",
        home + "/Applications",
    };
    EXPECT_EQ(s->searchDirectories(), builtIn);

    s->extraDirectories.set({"/Applications/", "/opt/apps", "/Applications/Utilities/../Utilities",
                             "/System/./Applications", "//Applications", home + "/Applications/",
                             "/opt/apps/", "/opt/../opt/apps2", "/Users/me/Apps"});
    std::vector<string> expected = builtIn;
    // The first spelling of a user folder is kept as it was written.
    expected.insert(expected.end(), {"/opt/apps", "/opt/../opt/apps2", "/Users/me/Apps"});
    EXPECT_EQ(s->searchDirectories(), expected);
}

TEST_F(VeltoSettingsTest, ReadersMayAssignWhileBeingTold) {
    auto s = load();
    // A reader that corrects the value it hears: memory and storage end up agreeing.
    auto subscription = s->fontSize.subscribe([&](const double& size) {
        if (size > 40) {
            s->fontSize.set(40);
        }
    });
    s->fontSize.set(90);
    EXPECT_EQ(s->fontSize(), 40.0);
    EXPECT_EQ(defaults.storedValue("fontSize"), PropertyValue(40.0));
}

} // namespace
} // namespace velto
