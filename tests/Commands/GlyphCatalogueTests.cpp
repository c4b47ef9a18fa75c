#include "Commands/GlyphCatalogue.hpp"

#include "Base/Text.hpp"
#include "Platform/Sim/SimPlatform.hpp"
#include "Search/SearchEngine.hpp"
#include "Search/UsageStore.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace velto;

namespace {

std::string glyph(std::u32string_view scalars) {
    return Text::fromUtf32(scalars);
}

std::string flag(const char* code) {
    std::string text;
    for (const char* c = code; *c; ++c) {
        text += Text::fromCodePoint(static_cast<char32_t>(*c - 'A') + 0x1F1E6);
    }
    return text;
}

// The position of the item with this id, or -1.
long indexOf(const std::vector<LaunchItem>& items, const std::string& id) {
    auto it = std::find_if(items.begin(), items.end(), [&](const LaunchItem& item) { return item.id == id; });
    return it == items.end() ? -1 : static_cast<long>(it - items.begin());
}

const LaunchItem* find(const std::vector<LaunchItem>& items, const std::string& id) {
    const long index = indexOf(items, id);
    return index < 0 ? nullptr : &items[static_cast<std::size_t>(index)];
}

std::vector<LaunchItem> withAccessory(const std::vector<LaunchItem>& items, const char* accessory) {
    std::vector<LaunchItem> list;
    std::copy_if(items.begin(), items.end(), std::back_inserter(list), [&](const LaunchItem& item) {
        return item.accessory == std::optional<std::string>(accessory);
    });
    return list;
}

class GlyphCatalogueTest : public ::testing::Test {
protected:
    SimPlatform sim;
    UsageStore usage{sim.userDefaults()};
};

} // namespace

TEST_F(GlyphCatalogueTest, BrowsingWithoutUsageListsTheFirstSixtyFacesInCodePointOrder) {
    const auto results = GlyphCatalogue::browsable(usage);
    ASSERT_EQ(results.size(), 60u);
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].id(), "glyph:" + Text::fromCodePoint(0x1F600 + static_cast<char32_t>(i))) << i;
        EXPECT_EQ(results[i].score, 0.0);
        EXPECT_TRUE(results[i].titleMatches.empty());
    }
}

TEST_F(GlyphCatalogueTest, LearnedGlyphsComeFirstByBoostThenRecencyThenCatalogueOrder) {
    const std::string heart = "glyph:" + glyph(U"\u2764\uFE0F");
    const std::string rocket = "glyph:" + glyph(U"\U0001F680");
    const std::string key = "glyph:" + glyph(U"\u2318");
    usage.record(heart, "heart");
    sim.advance(seconds(3600));
    usage.record(rocket, "rocket"); // as often as the heart, but later
    usage.record(key, "cmd");
    usage.record(key, "cmd");

    const auto results = GlyphCatalogue::browsable(usage);
    ASSERT_EQ(results.size(), 60u);
    EXPECT_EQ(results[0].id(), key);
    EXPECT_EQ(results[1].id(), rocket);
    EXPECT_EQ(results[2].id(), heart);
    EXPECT_GT(results[0].score, results[1].score);
    EXPECT_GT(results[1].score, results[2].score);
    EXPECT_GT(results[2].score, 0.0);
    // The rest keep catalogue order from the first face on.
    for (std::size_t i = 3; i < results.size(); ++i) {
        EXPECT_EQ(results[i].id(), "glyph:" + Text::fromCodePoint(0x1F600 + static_cast<char32_t>(i - 3)))
            << i;
    }
}

TEST_F(GlyphCatalogueTest, WhichScalarsBecomeEmojiAndWhichGainThePresentationSelector) {
    struct Case {
        std::u32string_view glyph;
        bool listed;
    };
    const std::vector<Case> cases = {
        {U"\U0001F600", true},   {U"\U0001F600\uFE0F", false}, // emoji presentation by default
        {U"\u2764\uFE0F", true}, {U"\u2764", false},           // text by default: gains U+FE0F
        {U"\u00A9\uFE0F", true}, {U"\u00A9", false},
        {U"\u2600\uFE0F", true}, {U"\u2605", false},           // BLACK STAR has no Emoji property
        {U"\U0001F3FB", false},  {U"\U0001F3FB\uFE0F", false}, // skin tone
        {U"\U0001F1E9", false},  {U"\U0001F1E9\uFE0F", false}, // a lone region letter
        {U"\U0001F44D", true},   {U"\U0001FAE1", true},        // SALUTING FACE, from the later ranges
    };
    const auto emoji = withAccessory(GlyphCatalogue::items(), "Emoji");
    for (const auto& c : cases) {
        EXPECT_EQ(indexOf(emoji, "glyph:" + glyph(c.glyph)) >= 0, c.listed) << Text::fromUtf32(c.glyph);
    }
    std::set<std::string> ids;
    for (const auto& item : emoji) {
        EXPECT_TRUE(ids.insert(item.id).second) << item.id;
    }
}

TEST_F(GlyphCatalogueTest, EmojiItemsAreNamedSentenceCasedWithTheirAliasesInRangeOrder) {
    const auto& items = GlyphCatalogue::items();
    const auto* joy = find(items, "glyph:" + glyph(U"\U0001F602"));
    ASSERT_NE(joy, nullptr);
    EXPECT_EQ(joy->title, "Face with tears of joy");
    EXPECT_EQ(joy->keywords, (std::vector<std::string>{"lol", "lmao", "laughing", "funny"}));
    EXPECT_EQ(joy->accessory, std::optional<std::string>("Emoji"));
    EXPECT_EQ(joy->icon.type, LaunchItem::Icon::Type::text);
    EXPECT_EQ(joy->icon.value, glyph(U"\U0001F602"));
    EXPECT_EQ(joy->kind, LaunchItem::Kind::command);
    EXPECT_FALSE(joy->subtitle);
    EXPECT_FALSE(joy->isEphemeral);

    const auto* upsideDown = find(items, "glyph:" + glyph(U"\U0001F643"));
    ASSERT_NE(upsideDown, nullptr);
    EXPECT_EQ(upsideDown->title, "Upside-down face");
    const auto* heart = find(items, "glyph:" + glyph(U"\u2764\uFE0F"));
    ASSERT_NE(heart, nullptr);
    EXPECT_EQ(heart->title, "Heavy black heart");
    EXPECT_EQ(heart->keywords, (std::vector<std::string>{"love", "heart", "red"}));
    const auto* grinning = find(items, "glyph:" + glyph(U"\U0001F600"));
    ASSERT_NE(grinning, nullptr);
    EXPECT_TRUE(grinning->keywords.empty());

    // The ranges are scanned in their own order, not in code-point order.
    const std::vector<std::u32string_view> inOrder = {
        U"\U0001F600",   U"\U0001F440",   U"\U0001F914",   U"\U0001FAE1",   U"\U0001F300",
        U"\U0001F500",   U"\U0001F680",   U"\U0001F004",   U"\u2600\uFE0F", U"\u2B50",
        U"\u203C\uFE0F", U"\u2934\uFE0F", U"\u3030\uFE0F", U"\u00A9\uFE0F"};
    long previous = -1;
    for (const auto scalar : inOrder) {
        const long index = indexOf(items, "glyph:" + glyph(scalar));
        EXPECT_GT(index, previous) << Text::fromUtf32(scalar);
        previous = index;
    }
}

TEST_F(GlyphCatalogueTest, EmojiThenFlagsThenKeys) {
    const auto& items = GlyphCatalogue::items();
    const auto position = [](const char* accessory) {
        return [accessory](const LaunchItem& item) {
            return item.accessory == std::optional<std::string>(accessory);
        };
    };
    const auto firstFlag = std::find_if(items.begin(), items.end(), position("Flag"));
    const auto firstKey = std::find_if(items.begin(), items.end(), position("Key"));
    ASSERT_NE(firstFlag, items.end());
    ASSERT_NE(firstKey, items.end());
    EXPECT_TRUE(std::all_of(items.begin(), firstFlag, position("Emoji")));
    EXPECT_TRUE(std::all_of(firstFlag, firstKey, position("Flag")));
    EXPECT_TRUE(std::all_of(firstKey, items.end(), position("Key")));
}

TEST_F(GlyphCatalogueTest, RegionFlagsSortedByNameWithTheRenderersAnswerAndTheSequenceFlagsLast) {
    sim.glyphRendering().multiGlyphTexts = {flag("FR"),
                                            glyph(U"\U0001F3F4\U000E0067\U000E0062\U000E0077\U000E006C"
                                                  U"\U000E0073\U000E007F")};
    const auto flags = withAccessory(GlyphCatalogue::build("en_US"), "Flag");
    ASSERT_GT(flags.size(), 200u);
    EXPECT_LT(indexOf(flags, "glyph:" + flag("FR")), 0) << "drawn as two letters";
    EXPECT_GE(indexOf(flags, "glyph:" + flag("DE")), 0);

    // The five sequence flags that render come after every region flag, in their table order.
    const std::vector<std::string> sequenceTitles = {"England", "Scotland", "Rainbow flag",
                                                     "Transgender flag", "Pirate flag"};
    std::vector<std::string> lastTitles;
    for (auto it = flags.end() - 5; it != flags.end(); ++it) {
        lastTitles.push_back(it->title);
    }
    EXPECT_EQ(lastTitles, sequenceTitles);
    const auto* pirate = find(flags, "glyph:" + glyph(U"\U0001F3F4\u200D\u2620\uFE0F"));
    ASSERT_NE(pirate, nullptr);
    EXPECT_EQ(pirate->keywords, (std::vector<std::string>{"flag", "pirate", "jollyroger", "skull"}));

    const std::vector<LaunchItem> regions(flags.begin(), flags.end() - 5);
    EXPECT_TRUE(std::is_sorted(regions.begin(), regions.end(), [](const LaunchItem& a, const LaunchItem& b) {
        return Text::localizedCaseInsensitiveLess(a.title, b.title, "en_US");
    }));
    for (const auto& region : regions) {
        EXPECT_EQ(Text::characterCount(region.icon.value), 1u) << region.title;
        EXPECT_EQ(Text::toUtf32(region.icon.value).size(), 2u) << region.title;
    }
}

TEST_F(GlyphCatalogueTest, RegionFlagKeywordsAndTitlesInTheUsersLanguage) {
    const auto english = GlyphCatalogue::build("en_US");
    const auto* germany = find(english, "glyph:" + flag("DE"));
    ASSERT_NE(germany, nullptr);
    EXPECT_EQ(germany->title, "Germany");
    EXPECT_EQ(germany->keywords, (std::vector<std::string>{"de", "flag de"})); // no English name again
    EXPECT_EQ(germany->accessory, std::optional<std::string>("Flag"));
    const auto* britain = find(english, "glyph:" + flag("GB"));
    ASSERT_NE(britain, nullptr);
    EXPECT_EQ(britain->title, "United Kingdom");
    EXPECT_EQ(britain->keywords, (std::vector<std::string>{"gb", "flag gb", "uk", "britain", "british"}));

    const auto german = GlyphCatalogue::build("de_DE");
    const auto* deutschland = find(german, "glyph:" + flag("DE"));
    ASSERT_NE(deutschland, nullptr);
    EXPECT_EQ(deutschland->title, "Deutschland");
    EXPECT_EQ(deutschland->keywords, (std::vector<std::string>{"de", "flag de", "Germany"}));
    const auto* holland = find(german, "glyph:" + flag("NL"));
    ASSERT_NE(holland, nullptr);
    EXPECT_EQ(holland->keywords,
              (std::vector<std::string>{"nl", "flag nl", "holland", "dutch", "Netherlands"}));
    // German order puts Ä with A: "Ägypten" before "Albanien".
    EXPECT_LT(indexOf(german, "glyph:" + flag("EG")), indexOf(german, "glyph:" + flag("AL")));
    EXPECT_EQ(find(german, "glyph:" + flag("EG"))->title, "Ägypten");
}

TEST_F(GlyphCatalogueTest, TheCatalogueFollowsTheUsersLocale) {
    UserLocale locale;
    locale.localeIdentifier = "de_DE";
    sim.locale().set(locale);
    const auto* germany = find(GlyphCatalogue::items(), "glyph:" + flag("DE"));
    ASSERT_NE(germany, nullptr);
    EXPECT_EQ(germany->title, "Deutschland");
}

TEST_F(GlyphCatalogueTest, KeySymbolsInTableOrderWithoutTheRenderingTest) {
    sim.glyphRendering().multiGlyphTexts = {"fn", glyph(U"\u2318")};
    const auto keys = withAccessory(GlyphCatalogue::build("en_US"), "Key");
    const std::vector<std::pair<std::u32string_view, const char*>> table = {
        {U"\u2318", "Command"},
        {U"\u2325", "Option"},
        {U"\u2303", "Control"},
        {U"\u21E7", "Shift"},
        {U"\u21EA", "Caps Lock"},
        {U"fn", "Function"},
        {U"\u21E5", "Tab"},
        {U"\u21E4", "Back Tab"},
        {U"\u238B", "Escape"},
        {U"\u21A9", "Return"},
        {U"\u2324", "Enter"},
        {U"\u232B", "Delete"},
        {U"\u2326", "Forward Delete"},
        {U"\u2423", "Space"},
        {U"\u21DE", "Page Up"},
        {U"\u21DF", "Page Down"},
        {U"\u2190", "Left Arrow"},
        {U"\u2192", "Right Arrow"},
        {U"\u2191", "Up Arrow"},
        {U"\u2193", "Down Arrow"},
        {U"\u23CF", "Eject"},
        {U"\u23FB", "Power"},
        {U"\uF8FF", "Apple Logo"},
    };
    ASSERT_EQ(keys.size(), table.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].id, "glyph:" + glyph(table[i].first)) << i;
        EXPECT_EQ(keys[i].title, table[i].second) << i;
        EXPECT_EQ(keys[i].icon.value, glyph(table[i].first)) << i;
        if (table[i].first != U"fn") {
            EXPECT_FALSE(keys[i].subtitle) << table[i].second;
        }
    }
    EXPECT_EQ(keys[0].keywords, (std::vector<std::string>{"cmd", "command", "apple", "clover"}));
    const auto& fn = keys[5];
    EXPECT_EQ(fn.subtitle,
              std::optional<std::string>("Inserts the letters “fn” — Unicode has no symbol for it"));
    EXPECT_EQ(fn.keywords, (std::vector<std::string>{"fn", "function", "globe"}));
}

TEST_F(GlyphCatalogueTest, RunningAGlyphPastesItAfterTheDelay) {
    const auto* fn = find(GlyphCatalogue::items(), "glyph:fn");
    ASSERT_NE(fn, nullptr);
    fn->run();
    EXPECT_EQ(sim.pasteboard().written, (std::vector<std::string>{"fn"}));
    EXPECT_TRUE(sim.keyEvents().posted.empty());
    sim.advance(seconds(0.12));
    const std::vector<SimKeyEvents::Posted> paste{{9, true, ModifierFlag::command},
                                                  {9, false, ModifierFlag::command}};
    EXPECT_EQ(sim.keyEvents().posted, paste);
}

TEST_F(GlyphCatalogueTest, SearchFindsThumbsUpByTitleAndByKeyword) {
    const std::string thumbsUp = "glyph:" + glyph(U"\U0001F44D");
    const auto byTitle = SearchEngine::results("thumbs up", GlyphCatalogue::items(), {}, usage, 60);
    ASSERT_FALSE(byTitle.empty());
    EXPECT_EQ(byTitle[0].id(), thumbsUp);
    const auto byKeyword = SearchEngine::results("lgtm", GlyphCatalogue::items(), {}, usage, 60);
    ASSERT_FALSE(byKeyword.empty());
    EXPECT_EQ(byKeyword[0].id(), thumbsUp);
    EXPECT_EQ(byKeyword[0].score, 200.0);
}
