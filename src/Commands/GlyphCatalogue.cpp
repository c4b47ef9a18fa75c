#include "Commands/GlyphCatalogue.hpp"

#include "Base/Regions.hpp"
#include "Base/Text.hpp"
#include "Commands/SystemActions.hpp"
#include "Platform/Platform.hpp"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>

namespace velto::GlyphCatalogue {

namespace {

// --- Tables ---------------------------------------------------------------------------------------------

struct CodeRange {
    char32_t first;
    char32_t last;
};

// Scanned in this order, so browsing starts with the faces.
constexpr CodeRange emojiRanges[] = {
    {0x1F600, 0x1F64F}, {0x1F440, 0x1F4FF}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF}, {0x1F300, 0x1F43F},
    {0x1F500, 0x1F5FF}, {0x1F650, 0x1F6FF}, {0x1F000, 0x1F2FF}, {0x1F700, 0x1F8FF}, {0x2600, 0x27BF},
    {0x2B00, 0x2BFF},   {0x203C, 0x25FF},   {0x2900, 0x29FF},   {0x3030, 0x3299},   {0x00A9, 0x00AE},
};

constexpr char32_t emojiPresentationSelector = 0xFE0F;
constexpr char32_t firstRegionalIndicator = 0x1F1E6;
constexpr char32_t lastRegionalIndicator = 0x1F1FF;

// Words people type for an emoji that its Unicode name does not contain.
const std::unordered_map<std::string_view, std::vector<std::string>>& aliases() {
    static const std::unordered_map<std::string_view, std::vector<std::string>> table = {
        {"FACE WITH TEARS OF JOY", {"lol", "lmao", "laughing", "funny"}},
        {"LOUDLY CRYING FACE", {"sob", "sad", "crying"}},
        {"PARTY POPPER", {"tada", "celebrate", "yay", "party", "ship"}},
        {"FACE WITH PARTY HORN AND PARTY HAT", {"birthday"}},
        {"HUNDRED POINTS SYMBOL", {"100", "perfect", "score"}},
        {"HEAVY BLACK HEART", {"love", "heart", "red"}},
        {"THUMBS UP SIGN", {"thumbsup", "+1", "yes", "approve", "lgtm"}},
        {"THUMBS DOWN SIGN", {"thumbsdown", "-1", "no", "reject"}},
        {"FIRE", {"lit", "hot", "flame"}},
        {"ROCKET", {"ship", "launch", "deploy", "fast"}},
        {"SHRUG", {"dunno", "whatever"}},
        {"WHITE HEAVY CHECK MARK", {"done", "yes", "tick", "pass", "green"}},
        {"CROSS MARK", {"no", "fail", "wrong", "red", "cross"}},
        {"EYES", {"look", "watching", "peek"}},
        {"PERSON WITH FOLDED HANDS", {"please", "thanks", "pray", "namaste"}},
        {"SMILING FACE WITH OPEN MOUTH AND COLD SWEAT", {"sweat", "phew", "relief"}},
        {"THINKING FACE", {"hmm", "think", "consider"}},
        {"SMILING FACE WITH SUNGLASSES", {"cool", "sunglasses", "deal"}},
        {"PERSON RAISING BOTH HANDS IN CELEBRATION", {"praise", "hooray", "celebrate"}},
        {"SKULL", {"dead", "rip", "died"}},
        {"BUG", {"defect", "issue", "insect"}},
        {"WARNING SIGN", {"caution", "careful", "alert"}},
        {"DIRECT HIT", {"target", "bullseye", "goal"}},
        {"WHITE MEDIUM STAR", {"favourite", "favorite", "star"}},
        {"HOT BEVERAGE", {"coffee", "tea", "break"}},
        {"SLICE OF PIZZA", {"food", "lunch"}},
        {"ROBOT FACE", {"bot", "ai", "automation"}},
        {"PUSHPIN", {"pin", "pinned", "important"}},
        {"LINK SYMBOL", {"url", "chain", "hyperlink"}},
        {"BRAIN", {"smart", "clever", "mind"}},
        {"ELECTRIC LIGHT BULB", {"idea", "lightbulb", "tip", "suggestion"}},
        {"UPSIDE-DOWN FACE", {"irony", "sarcasm", "upsidedown"}},
        {"WINKING FACE", {"wink", "joking"}},
        {"HANDSHAKE", {"deal", "agree", "partnership"}},
        {"WAVING HAND SIGN", {"wave", "hello", "hi", "bye"}},
        {"FACE SCREAMING IN FEAR", {"scream", "shock", "panic"}},
        {"SALUTING FACE", {"salute", "yessir", "acknowledged"}},
        {"SHOCKED FACE WITH EXPLODING HEAD", {"mindblown", "whoa"}},
        {"FACE HOLDING BACK TEARS", {"touched", "moved"}},
        {"SLEEPING FACE", {"sleep", "tired", "zzz"}},
        {"HEART HANDS", {"love", "appreciate"}},
        {"CHEQUERED FLAG", {"flag", "race", "finish"}},
        {"TRIANGULAR FLAG ON POST", {"flag", "marker", "golf"}},
        {"WAVING WHITE FLAG", {"flag", "surrender", "truce"}},
        {"WAVING BLACK FLAG", {"flag"}},
        {"CROSSED FLAGS", {"flag", "crossed"}},
    };
    return table;
}

const std::unordered_map<std::string_view, std::vector<std::string>>& flagAliases() {
    static const std::unordered_map<std::string_view, std::vector<std::string>> table = {
        {"GB", {"uk", "britain", "british"}},
        {"US", {"usa", "america", "american"}},
        {"AE", {"uae"}},
        {"NL", {"holland", "dutch"}},
        {"CZ", {"czech", "czechrepublic"}},
        {"EU", {"europe", "european"}},
    };
    return table;
}

struct SequenceFlag {
    std::u32string_view glyph;
    const char* title;
    std::vector<std::string> keywords;
};

// Flags that are not made of two region letters: the tag sequences of the British nations and the
// joined sequences.
const std::vector<SequenceFlag>& sequenceFlagTable() {
    static const std::vector<SequenceFlag> table = {
        {U"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F",
         "England",
         {"flag", "english", "stgeorge"}},
        {U"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F",
         "Scotland",
         {"flag", "scottish", "saltire"}},
        {U"\U0001F3F4\U000E0067\U000E0062\U000E0077\U000E006C\U000E0073\U000E007F",
         "Wales",
         {"flag", "welsh", "dragon"}},
        {U"\U0001F3F3\uFE0F\u200D\U0001F308",
         "Rainbow flag",
         {"flag", "pride", "lgbt", "lgbtq", "gay", "rainbow"}},
        {U"\U0001F3F3\uFE0F\u200D\u26A7\uFE0F",
         "Transgender flag",
         {"flag", "trans", "transgender", "pride"}},
        {U"\U0001F3F4\u200D\u2620\uFE0F", "Pirate flag", {"flag", "pirate", "jollyroger", "skull"}},
    };
    return table;
}

struct KeySymbol {
    std::u32string_view glyph;
    const char* title;
    std::vector<std::string> keywords;
    const char* subtitle = nullptr;
};

const std::vector<KeySymbol>& keyTable() {
    static const std::vector<KeySymbol> table = {
        {U"\u2318", "Command", {"cmd", "command", "apple", "clover"}},
        {U"\u2325", "Option", {"opt", "option", "alt"}},
        {U"\u2303", "Control", {"ctrl", "control"}},
        {U"\u21E7", "Shift", {"shift"}},
        {U"\u21EA", "Caps Lock", {"caps", "capslock", "hyper"}},
        {U"fn",
         "Function",
         {"fn", "function", "globe"},
         "Inserts the letters \u201Cfn\u201D \u2014 Unicode has no symbol for it"},
        {U"\u21E5", "Tab", {"tab", "indent"}},
        {U"\u21E4", "Back Tab", {"backtab", "outdent", "shifttab"}},
        {U"\u238B", "Escape", {"esc", "escape"}},
        {U"\u21A9", "Return", {"return", "cr", "newline"}},
        {U"\u2324", "Enter", {"enter", "numpad"}},
        {U"\u232B", "Delete", {"delete", "del", "backspace"}},
        {U"\u2326", "Forward Delete", {"forwarddelete", "fwddel"}},
        {U"\u2423", "Space", {"space", "spacebar"}},
        {U"\u21DE", "Page Up", {"pageup", "pgup"}},
        {U"\u21DF", "Page Down", {"pagedown", "pgdn"}},
        {U"\u2190", "Left Arrow", {"left", "arrow"}},
        {U"\u2192", "Right Arrow", {"right", "arrow"}},
        {U"\u2191", "Up Arrow", {"up", "arrow"}},
        {U"\u2193", "Down Arrow", {"down", "arrow"}},
        {U"\u23CF", "Eject", {"eject"}},
        {U"\u23FB", "Power", {"power"}},
        {U"\uF8FF", "Apple Logo", {"apple", "logo"}},
    };
    return table;
}

// --- Builders -------------------------------------------------------------------------------------------

LaunchItem item(const std::string& glyph, std::string title, std::optional<std::string> subtitle,
                std::vector<std::string> keywords, const char* accessory) {
    return LaunchItem{"glyph:" + glyph,
                      std::move(title),
                      std::move(subtitle),
                      LaunchItem::Kind::command,
                      LaunchItem::Icon::text(glyph),
                      std::move(keywords),
                      std::string(accessory),
                      false,
                      std::nullopt,
                      [glyph] { SystemActions::insert(glyph); }};
}

// "FACE WITH TEARS OF JOY" -> "Face with tears of joy".
std::string sentenceCased(const std::string& text) {
    return Text::uppercased(Text::prefixCharacters(text, 1)) +
           Text::lowercased(Text::dropCharacters(text, 1));
}

bool rendersAsSingleGlyph(const std::string& text) {
    return platform().glyphRendering().rendersAsSingleGlyph(text);
}

std::vector<LaunchItem> emoji() {
    std::vector<LaunchItem> items;
    std::set<std::string> produced;
    for (const auto& range : emojiRanges) {
        for (char32_t scalar = range.first; scalar <= range.last; ++scalar) {
            if (scalar < 0xA1 || !Text::isEmoji(scalar)) {
                continue;
            }
            // Skin tones only modify the emoji before them; lone region letters are halves of flags.
            if (Text::isEmojiModifier(scalar) ||
                (scalar >= firstRegionalIndicator && scalar <= lastRegionalIndicator)) {
                continue;
            }
            const std::string name = Text::characterName(scalar);
            if (name.empty()) {
                continue;
            }
            std::string glyph = Text::fromCodePoint(scalar);
            // Scalars drawn as text by default need the selector to come out as emoji.
            if (!Text::hasEmojiPresentation(scalar)) {
                glyph += Text::fromCodePoint(emojiPresentationSelector);
            }
            if (!produced.insert(glyph).second) {
                continue;
            }
            std::vector<std::string> keywords;
            if (auto it = aliases().find(name); it != aliases().end()) {
                keywords = it->second;
            }
            items.push_back(item(glyph, sentenceCased(name), std::nullopt, std::move(keywords), "Emoji"));
        }
    }
    return items;
}

std::optional<LaunchItem> regionFlag(const std::string& code, const std::string& localeIdentifier) {
    if (code.size() != 2 ||
        !std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
        return std::nullopt;
    }
    const auto name = Regions::displayName(code, localeIdentifier);
    if (!name) {
        return std::nullopt;
    }
    std::string glyph;
    for (const char letter : code) {
        glyph += Text::fromCodePoint(static_cast<char32_t>(letter - 'A') + firstRegionalIndicator);
    }
    // A flag the system font cannot draw would show as two boxed letters.
    if (!rendersAsSingleGlyph(glyph)) {
        return std::nullopt;
    }
    const std::string lowerCode = Text::lowercased(code);
    std::vector<std::string> keywords{lowerCode, "flag " + lowerCode};
    if (auto it = flagAliases().find(code); it != flagAliases().end()) {
        keywords.insert(keywords.end(), it->second.begin(), it->second.end());
    }
    // The English name stays findable whatever language the user reads.
    if (const auto english = Regions::displayName(code, "en_US");
        english && !Text::caseInsensitiveEqual(*english, *name)) {
        keywords.push_back(*english);
    }
    return item(glyph, *name, std::nullopt, std::move(keywords), "Flag");
}

std::vector<LaunchItem> sequenceFlags() {
    std::vector<LaunchItem> items;
    for (const auto& row : sequenceFlagTable()) {
        const std::string glyph = Text::fromUtf32(row.glyph);
        if (rendersAsSingleGlyph(glyph)) {
            items.push_back(item(glyph, row.title, std::nullopt, row.keywords, "Flag"));
        }
    }
    return items;
}

std::vector<LaunchItem> flags(const std::string& localeIdentifier) {
    std::vector<LaunchItem> items;
    for (const std::string& code : Regions::isoCodes()) {
        if (auto flag = regionFlag(code, localeIdentifier)) {
            items.push_back(std::move(*flag));
        }
    }
    std::stable_sort(items.begin(), items.end(), [&](const LaunchItem& a, const LaunchItem& b) {
        return Text::localizedCaseInsensitiveLess(a.title, b.title, localeIdentifier);
    });
    for (auto& flag : sequenceFlags()) {
        items.push_back(std::move(flag));
    }
    return items;
}

std::vector<LaunchItem> keyboardSymbols() {
    std::vector<LaunchItem> items;
    for (const auto& row : keyTable()) {
        std::optional<std::string> subtitle;
        if (row.subtitle) {
            subtitle = row.subtitle;
        }
        items.push_back(
            item(Text::fromUtf32(row.glyph), row.title, std::move(subtitle), row.keywords, "Key"));
    }
    return items;
}

} // namespace

std::vector<LaunchItem> build(const std::string& localeIdentifier) {
    std::vector<LaunchItem> catalogue = emoji();
    for (auto& flag : flags(localeIdentifier)) {
        catalogue.push_back(std::move(flag));
    }
    for (auto& key : keyboardSymbols()) {
        catalogue.push_back(std::move(key));
    }
    return catalogue;
}

const std::vector<LaunchItem>& items() {
    // A few thousand code points and a font test per region: built once per locale, then kept.
    static std::mutex mutex;
    static std::map<std::string, std::vector<LaunchItem>> catalogues;
    const std::string locale = platform().locale().localeIdentifier();
    std::lock_guard lock(mutex);
    auto it = catalogues.find(locale);
    if (it == catalogues.end()) {
        it = catalogues.emplace(locale, build(locale)).first;
    }
    return it->second;
}

std::vector<SearchResult> browsable(const UsageStore& usage) {
    // Scores and catalogue positions are sorted; only the items shown are copied.
    struct Ranked {
        std::size_t order;
        double score;
    };
    const auto& catalogue = items();
    std::vector<Ranked> ranked;
    ranked.reserve(catalogue.size());
    for (std::size_t index = 0; index < catalogue.size(); ++index) {
        ranked.push_back({index, usage.boost(catalogue[index].id, "")});
    }
    const std::size_t count = std::min(browseLimit, ranked.size());
    // Higher scores first; the catalogue position breaks ties, so the order is total and stable.
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(count), ranked.end(),
                      [](const Ranked& a, const Ranked& b) {
                          if (a.score != b.score) {
                              return a.score > b.score;
                          }
                          return a.order < b.order;
                      });
    std::vector<SearchResult> results;
    results.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        results.push_back(SearchResult{catalogue[ranked[i].order], ranked[i].score, {}});
    }
    return results;
}

} // namespace velto::GlyphCatalogue
