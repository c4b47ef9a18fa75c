#include "Search/FuzzyMatcher.hpp"

#include "Base/Text.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <unordered_map>

namespace velto::FuzzyMatcher {

namespace {

// What the word-start bonus needs to know of a character.
enum Trait : std::uint8_t {
    separator = 1,
    lowercase = 2,
    uppercase = 4,
    letter = 8,
    number = 16,
};

constexpr std::string_view separatorCharacters = " -_./\\()[]:,+&'";

constexpr std::array<std::uint8_t, 128> makeAsciiTraits() {
    std::array<std::uint8_t, 128> traits{};
    for (int c = 'a'; c <= 'z'; ++c) {
        traits[static_cast<std::size_t>(c)] = lowercase | letter;
    }
    for (int c = 'A'; c <= 'Z'; ++c) {
        traits[static_cast<std::size_t>(c)] = uppercase | letter;
    }
    for (int c = '0'; c <= '9'; ++c) {
        traits[static_cast<std::size_t>(c)] = number;
    }
    for (const char c : separatorCharacters) {
        traits[static_cast<std::size_t>(c)] |= separator;
    }
    return traits;
}

constexpr std::array<std::uint8_t, 128> asciiTraits = makeAsciiTraits();

std::uint8_t traitsOf(std::string_view character) {
    std::uint8_t traits = 0;
    // A character canonically equivalent to a separator composes to it.
    const std::string composed = Text::nfc(character);
    if (composed.size() == 1 && separatorCharacters.find(composed[0]) != std::string_view::npos) {
        traits |= separator;
    }
    if (Text::isLowercase(character)) {
        traits |= lowercase;
    }
    if (Text::isUppercase(character)) {
        traits |= uppercase;
    }
    if (Text::isLetter(character)) {
        traits |= letter;
    }
    if (Text::isNumber(character)) {
        traits |= number;
    }
    return traits;
}

// The first rule that applies: the text's start, after a separator, a lower-to-upper case change, a change
// between letters and digits.
constexpr std::uint8_t bonusAfter(std::uint8_t previous, std::uint8_t current) {
    if ((previous & separator) != 0) {
        return 10;
    }
    if ((previous & lowercase) != 0 && (current & uppercase) != 0) {
        return 8;
    }
    if (((previous & number) != 0 && (current & letter) != 0) ||
        ((previous & letter) != 0 && (current & number) != 0)) {
        return 6;
    }
    return 0;
}

// Every pair of trait sets (five bits each), looked up once per character of every text prepared.
constexpr std::array<std::array<std::uint8_t, 32>, 32> bonusTable = [] {
    std::array<std::array<std::uint8_t, 32>, 32> table{};
    for (std::uint8_t previous = 0; previous < 32; ++previous) {
        for (std::uint8_t current = 0; current < 32; ++current) {
            table[previous][current] = bonusAfter(previous, current);
        }
    }
    return table;
}();

// ASCII without CR LF: every byte is one character, lowercasing maps bytes to bytes and every character is
// its own composition.
bool isPlainAscii(std::string_view text) {
    bool previousWasCR = false;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80 || (previousWasCR && c == '\n')) {
            return false;
        }
        previousWasCR = c == '\r';
    }
    return true;
}

std::uint8_t asciiLower(std::uint8_t c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<std::uint8_t>(c + ('a' - 'A')) : c;
}

bool onlyAsciiLettersLowered(std::string_view text, std::string_view lowered) {
    if (text.size() != lowered.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        if (static_cast<std::uint8_t>(lowered[i]) != c &&
            !(c >= 'A' && c <= 'Z' && lowered[i] == c + ('a' - 'A'))) {
            return false;
        }
    }
    return true;
}

std::uint64_t presenceBit(std::uint32_t key) {
    return std::uint64_t{1} << (key & 63u);
}

// What matching needs of a character beyond ASCII: its composed form (a key when it is one scalar) and its
// traits. Catalogue texts repeat the same few such characters ("▸", accented letters, emoji), so each is
// looked up in the Unicode data once per thread.
struct CharacterInfo {
    bool isSingleScalar = false;
    std::uint32_t scalar = 0;
    std::string composed;
    std::uint8_t traits = 0;
};

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

const CharacterInfo& characterInfo(std::string_view character) {
    thread_local std::unordered_map<std::string, CharacterInfo, TextHash, std::equal_to<>> known;
    if (const auto it = known.find(character); it != known.end()) {
        return it->second;
    }
    if (known.size() >= 16384) {
        known.clear(); // a text of countless distinct characters must not grow this without end
    }
    CharacterInfo info;
    info.composed = Text::nfc(character);
    const std::u32string scalars = Text::toUtf32(info.composed);
    info.isSingleScalar = scalars.size() == 1;
    info.scalar = info.isSingleScalar ? static_cast<std::uint32_t>(scalars[0]) : 0;
    info.traits = traitsOf(character);
    return known.emplace(std::string(character), std::move(info)).first->second;
}

// What the one-pass preparing needs of a scalar beyond ASCII. It is `simple` when the scalar stands alone
// and lowercases to one character that stands alone: then it is one character of the text and one of its
// lowercased form, and needs no break iterator. The lowercase is the scalar `key` where it composes to one,
// else `key` is `clusterKey` and the lowercase is `composed`.
struct ScalarInfo {
    char32_t scalar = 0; // 0, which is ASCII and never looked up, marks an empty slot
    bool simple = false;
    std::uint32_t key = 0;
    std::string composed;
    std::uint8_t traits = 0;
};

const ScalarInfo& scalarInfo(char32_t scalar) {
    // Direct-mapped and per thread: the few scalars beyond ASCII of a catalogue recur text after text.
    thread_local std::array<ScalarInfo, 1024> known{};
    ScalarInfo& slot = known[(scalar ^ (scalar >> 10)) & 1023u];
    if (slot.scalar == scalar) {
        return slot;
    }
    ScalarInfo info;
    info.scalar = scalar;
    const auto lower = Text::lowercasedScalar(scalar);
    if (lower && Text::standsAlone(scalar) && Text::isCharacterStandingAlone(*lower)) {
        // (Each characterInfo() call may drop what the one before gave.)
        info.traits = characterInfo(Text::fromCodePoint(scalar)).traits;
        const CharacterInfo& lowered = characterInfo(*lower);
        info.simple = true;
        info.key = lowered.isSingleScalar ? lowered.scalar : clusterKey;
        if (!lowered.isSingleScalar) {
            info.composed = lowered.composed;
        }
    }
    slot = std::move(info);
    return slot;
}

std::uint32_t clusterIndex(const std::string& composed, std::vector<std::string>& clusters) {
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        if (clusters[i] == composed) {
            return clusterKey | static_cast<std::uint32_t>(i);
        }
    }
    clusters.push_back(composed);
    return clusterKey | static_cast<std::uint32_t>(clusters.size() - 1);
}

bool isSingleAscii(std::string_view character) {
    return character.size() == 1 && static_cast<unsigned char>(character[0]) < 0x80;
}

std::uint32_t keyOf(std::string_view character, std::vector<std::string>& clusters) {
    if (isSingleAscii(character)) {
        return static_cast<unsigned char>(character[0]);
    }
    const CharacterInfo& info = characterInfo(character);
    return info.isSingleScalar ? info.scalar : clusterIndex(info.composed, clusters);
}

std::uint8_t traitsOfCharacter(std::string_view character) {
    if (isSingleAscii(character)) {
        return asciiTraits[static_cast<unsigned char>(character[0])];
    }
    return characterInfo(character).traits;
}

// A key no text holds: a query character that is absent from the text it is matched against.
constexpr std::uint32_t absentKey = 0xFFFF'FFFFu;

// --- The tables ----------------------------------------------------------------------------------------
// Every table value is a whole number (bonuses, 16 per match, minus 1 per carried or skipped position), so
// integer tables give exactly the values of tables of doubles. Unreachable cells hold a value so far below
// any reachable one that the additions of a whole text keep it below `reachableFloor`.

template <typename T> struct Cells {
    static constexpr T none = -(T{1} << (sizeof(T) * 8 - 3));
    static constexpr T reachableFloor = none / 2;
};

struct Scratch {
    std::vector<int> first; // per query character: the earliest position it can match at
    std::vector<int> last;  // per query character: the latest position that still leaves room for the rest
    std::vector<std::uint32_t> translated;
    std::vector<std::size_t> rowStart;
};

Scratch& scratch() {
    thread_local Scratch s;
    return s;
}

// Only the cells between a query character's earliest and latest possible positions can lie on a full
// match; the others never reach the result, so each row is kept to that window.
template <typename T>
double runTables(const std::uint32_t* q, int n, const PreparedText& text, const int* first, const int* last,
                 std::vector<std::size_t>& rowStart, std::vector<int>& positions) {
    using C = Cells<T>;
    thread_local std::vector<T> table;
    thread_local std::vector<T> carry[2];

    const std::uint32_t* c = text.keys();
    const std::uint8_t* b = text.bonuses();
    const int m = static_cast<int>(text.size());

    rowStart.resize(static_cast<std::size_t>(n));
    std::size_t total = 0;
    for (int i = 0; i < n; ++i) {
        rowStart[static_cast<std::size_t>(i)] = total;
        total += static_cast<std::size_t>(last[i] - first[i] + 1);
    }
    if (table.size() < total) {
        table.resize(total);
    }
    if (carry[0].size() < static_cast<std::size_t>(m)) {
        carry[0].resize(static_cast<std::size_t>(m));
        carry[1].resize(static_cast<std::size_t>(m));
    }
    T* previousCarry = carry[0].data();
    T* currentCarry = carry[1].data();

    for (int i = 0; i < n; ++i) {
        const int lo = first[i];
        const int hi = last[i];
        T* row = table.data() + rowStart[static_cast<std::size_t>(i)];
        const std::uint32_t qi = q[i];
        if (i == 0) {
            for (int j = lo; j <= hi; ++j) {
                row[j - lo] = c[j] == qi ? static_cast<T>(b[j] + 16 - j) : C::none;
            }
        } else {
            const int previousLo = first[i - 1];
            const int previousHi = last[i - 1];
            const T* previousRow = table.data() + rowStart[static_cast<std::size_t>(i - 1)];
            for (int j = lo; j <= hi; ++j) {
                if (c[j] != qi) {
                    row[j - lo] = C::none;
                    continue;
                }
                const T bonus = b[j];
                const T gap = previousCarry[j - 1 - previousLo] + 16 + bonus;
                const T consecutive = j - 1 <= previousHi
                                          ? previousRow[j - 1 - previousLo] + 16 + std::max<T>(bonus, 8)
                                          : C::none;
                row[j - lo] = std::max(gap, consecutive);
            }
        }
        if (i + 1 < n) {
            // The best cell so far, less one per position carried, up to where the next row reads it.
            const int carryEnd = last[i + 1] - 1;
            T best = C::none;
            for (int j = lo; j <= carryEnd; ++j) {
                const T cell = j <= hi ? row[j - lo] : C::none;
                best = std::max<T>(cell, best - 1);
                currentCarry[j - lo] = best;
            }
            std::swap(previousCarry, currentCarry);
        }
    }

    // The earliest of the best end positions.
    const int lastLo = first[n - 1];
    const T* lastRow = table.data() + rowStart[static_cast<std::size_t>(n - 1)];
    int end = -1;
    T endValue = C::none;
    for (int j = lastLo; j <= last[n - 1]; ++j) {
        const T cell = lastRow[j - lastLo];
        if (cell > C::reachableFloor && (end < 0 || cell > endValue)) {
            end = j;
            endValue = cell;
        }
    }

    positions.assign(static_cast<std::size_t>(n), 0);
    positions[static_cast<std::size_t>(n - 1)] = end;
    for (int i = n - 1; i >= 1; --i) {
        const int j = positions[static_cast<std::size_t>(i)];
        const int previousLo = first[i - 1];
        const int upTo = std::min(j - 1, last[i - 1]);
        const T* previousRow = table.data() + rowStart[static_cast<std::size_t>(i - 1)];
        const T bonus = b[j];
        int bestK = -1;
        T bestValue = C::none;
        for (int k = previousLo; k <= upTo; ++k) {
            const T cell = previousRow[k - previousLo];
            if (cell <= C::reachableFloor) {
                continue;
            }
            const T value = k == j - 1 ? cell + 16 + std::max<T>(bonus, 8) : cell - (j - k - 1) + 16 + bonus;
            if (bestK < 0 || value > bestValue) {
                bestK = k;
                bestValue = value;
            }
        }
        if (bestK < 0) {
            break;
        }
        positions[static_cast<std::size_t>(i - 1)] = bestK;
    }

    return static_cast<double>(endValue) - 0.35 * static_cast<double>(m - n) -
           0.5 * static_cast<double>(positions[0]);
}

} // namespace

const std::set<std::string>& separators() {
    static const std::set<std::string> set = [] {
        std::set<std::string> s;
        for (const char c : separatorCharacters) {
            s.insert(std::string(1, c));
        }
        return s;
    }();
    return set;
}

PreparedQuery prepareQuery(const std::vector<std::string>& characters) {
    PreparedQuery query;
    query.keys.reserve(characters.size());
    for (const auto& character : characters) {
        const std::uint32_t key = keyOf(character, query.clusters);
        if (key < clusterKey) {
            query.presence |= presenceBit(key);
        }
        query.keys.push_back(key);
    }
    return query;
}

PreparedQuery prepareQuery(std::string_view text) {
    if (isPlainAscii(text)) {
        PreparedQuery query;
        query.keys.reserve(text.size());
        for (const char ch : text) {
            const auto key = static_cast<std::uint32_t>(static_cast<unsigned char>(ch));
            query.presence |= presenceBit(key);
            query.keys.push_back(key);
        }
        return query;
    }
    return prepareQuery(Text::characters(text));
}

namespace {

// Sizes the block for m positions and gives where its bonuses go, all 0.
std::uint8_t* layOut(PreparedText& out, std::size_t m) {
    out.length = m;
    out.cells.assign(m + (m + 3) / 4, 0);
    return reinterpret_cast<std::uint8_t*>(out.cells.data() + m);
}

} // namespace

void prepareByCharacters(std::string_view candidate, PreparedText& out) {
    out.clusters.clear();
    out.presence = 0;
    if (candidate.empty()) {
        layOut(out, 0);
        return;
    }
    // Ill-formed bytes read as U+FFFD, as every Text function reads them.
    std::string decoded;
    if (!Text::isValidUtf8(candidate)) {
        decoded = Text::decodeUtf8Lossy(candidate);
        candidate = decoded;
    }
    // Kept per thread: preparing a catalogue or a file of lines prepares text after text.
    thread_local std::string lowered;
    thread_local std::vector<Text::CharacterRange> loweredCharacters;
    thread_local std::vector<Text::CharacterRange> ownCharacters;
    Text::lowercased(candidate, lowered);
    Text::characterRanges(lowered, loweredCharacters);
    // Upper- and lowercase ASCII letters are alike to the character boundaries, so when lowercasing changed
    // nothing else the text has the boundaries of its lowercased form.
    const bool onlyAsciiLettersChanged = onlyAsciiLettersLowered(candidate, lowered);
    const std::size_t m = loweredCharacters.size();
    std::uint8_t* bonuses = layOut(out, m);
    for (std::size_t j = 0; j < m; ++j) {
        const auto& range = loweredCharacters[j];
        const std::uint32_t key =
            keyOf(std::string_view(lowered).substr(range.offset, range.length), out.clusters);
        if (key < clusterKey) {
            out.presence |= presenceBit(key);
        }
        // (keyOf may grow the clusters, never the block: the pointers stay good.)
        out.cells[j] = key;
    }

    // The bonuses come from the text with its case unchanged.
    if (!onlyAsciiLettersChanged) {
        Text::characterRanges(candidate, ownCharacters);
    }
    const std::vector<Text::CharacterRange>& originalCharacters =
        onlyAsciiLettersChanged ? loweredCharacters : ownCharacters;
    std::uint8_t previous = 0;
    for (std::size_t j = 0; j < originalCharacters.size() && j < m; ++j) {
        const auto& range = originalCharacters[j];
        const std::uint8_t traits = traitsOfCharacter(candidate.substr(range.offset, range.length));
        bonuses[j] = j == 0 ? 12 : bonusTable[previous][traits];
        previous = traits;
    }
}

namespace {

// Prepares, in one pass over the bytes, a text each of whose scalars is simple (most text: ASCII, accented
// letters, Greek, Cyrillic, CJK, arrows, symbols, ill-formed bytes as U+FFFD), giving what the full
// preparing gives. False, with `out` unspecified, for any other text: one that holds CR LF or a scalar that
// is not simple.
bool prepareByScalars(std::string_view candidate, PreparedText& out) {
    const std::size_t size = candidate.size();
    // Room for a key and a bonus per byte; the bonuses move down behind the keys when scalars took more
    // than a byte.
    out.cells.resize(size + (size + 3) / 4);
    std::uint32_t* keys = out.cells.data();
    auto* bonuses = reinterpret_cast<std::uint8_t*>(keys + size);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(candidate.data());
    std::uint64_t presence = 0;
    std::uint8_t previous = 0;
    std::size_t m = 0;
    for (std::size_t i = 0; i < size; ++m) {
        const std::uint8_t c = bytes[i];
        std::uint32_t key = 0;
        std::uint8_t traits = 0;
        if (c < 0x80) {
            if (c == '\n' && i > 0 && bytes[i - 1] == '\r') {
                return false;
            }
            key = asciiLower(c);
            traits = asciiTraits[c];
            ++i;
        } else {
            const ScalarInfo& info = scalarInfo(Text::nextScalar(candidate, i));
            if (!info.simple) {
                return false;
            }
            key = info.key == clusterKey ? clusterIndex(info.composed, out.clusters) : info.key;
            traits = info.traits;
        }
        keys[m] = key;
        if (key < clusterKey) {
            presence |= presenceBit(key);
        }
        bonuses[m] = bonusTable[previous][traits];
        previous = traits;
    }
    if (m > 0) {
        bonuses[0] = 12;
    }
    if (m < size) {
        std::memmove(keys + m, bonuses, m);
        out.cells.resize(m + (m + 3) / 4);
    }
    // The unused bytes of the last bonus cell are 0, as in every prepared text.
    auto* packed = reinterpret_cast<std::uint8_t*>(out.cells.data() + m);
    std::fill(packed + m, reinterpret_cast<std::uint8_t*>(out.cells.data() + out.cells.size()), 0);
    out.length = m;
    out.presence = presence;
    return true;
}

} // namespace

void prepare(std::string_view candidate, PreparedText& out) {
    out.clusters.clear();
    if (!prepareByScalars(candidate, out)) {
        prepareByCharacters(candidate, out);
    }
}

PreparedText prepared(std::string_view candidate) {
    PreparedText text;
    prepare(candidate, text);
    return text;
}

std::optional<double> match(const PreparedQuery& query, const PreparedText& text,
                            std::vector<int>& positions) {
    const int n = static_cast<int>(query.keys.size());
    if (n == 0) {
        positions.clear();
        return 0.0;
    }
    const int m = static_cast<int>(text.size());
    if (m < n || (query.presence & ~text.presence) != 0) {
        return std::nullopt;
    }

    const std::uint32_t* q = query.keys.data();
    if (!query.clusters.empty()) {
        // Bring the query's multi-scalar characters into the text's numbering.
        auto& translated = scratch().translated;
        translated.assign(query.keys.begin(), query.keys.end());
        for (auto& key : translated) {
            if (key < clusterKey) {
                continue;
            }
            const std::string& wanted = query.clusters[key & ~clusterKey];
            key = absentKey;
            for (std::size_t i = 0; i < text.clusters.size(); ++i) {
                if (text.clusters[i] == wanted) {
                    key = clusterKey | static_cast<std::uint32_t>(i);
                    break;
                }
            }
            if (key == absentKey) {
                return std::nullopt;
            }
        }
        q = translated.data();
    }

    const std::uint32_t* c = text.keys();
    const std::uint8_t* b = text.bonuses();
    if (n == 1) {
        // One row: the best start, with no table.
        const std::uint32_t q0 = q[0];
        int end = -1;
        int endValue = 0;
        for (int k = 0; k < m; ++k) {
            if (c[k] == q0) {
                const int value = b[k] + 16 - k;
                if (end < 0 || value > endValue) {
                    end = k;
                    endValue = value;
                }
            }
        }
        if (end < 0) {
            return std::nullopt;
        }
        positions.assign(1, end);
        return static_cast<double>(endValue) - 0.35 * static_cast<double>(m - 1) -
               0.5 * static_cast<double>(end);
    }

    // The subsequence test, which also gives each query character its earliest position.
    Scratch& s = scratch();
    s.first.resize(static_cast<std::size_t>(n));
    s.last.resize(static_cast<std::size_t>(n));
    int* first = s.first.data();
    int* last = s.last.data();
    int j = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint32_t qi = q[i];
        while (j < m && c[j] != qi) {
            ++j;
        }
        if (j == m) {
            return std::nullopt;
        }
        first[i] = j++;
    }
    j = m - 1;
    for (int i = n - 1; i >= 0; --i) {
        const std::uint32_t qi = q[i];
        while (c[j] != qi) {
            --j;
        }
        last[i] = j--;
    }

    if (m < (1 << 24)) {
        return runTables<std::int32_t>(q, n, text, first, last, s.rowStart, positions);
    }
    return runTables<std::int64_t>(q, n, text, first, last, s.rowStart, positions);
}

std::optional<Match> match(const std::vector<std::string>& query, std::string_view candidate) {
    if (query.empty()) {
        return Match{};
    }
    const PreparedQuery preparedQuery = prepareQuery(query);
    thread_local PreparedText text;
    prepare(candidate, text);
    Match result;
    const auto score = match(preparedQuery, text, result.positions);
    if (!score) {
        return std::nullopt;
    }
    result.score = *score;
    return result;
}

bool sameCharacters(const PreparedQuery& a, const PreparedQuery& b) {
    if (a.keys.size() != b.keys.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.keys.size(); ++i) {
        const std::uint32_t ka = a.keys[i];
        const std::uint32_t kb = b.keys[i];
        const bool clusterA = ka >= clusterKey;
        const bool clusterB = kb >= clusterKey;
        if (clusterA != clusterB) {
            return false;
        }
        if (!clusterA) {
            if (ka != kb) {
                return false;
            }
        } else if (a.clusters[ka & ~clusterKey] != b.clusters[kb & ~clusterKey]) {
            return false;
        }
    }
    return true;
}

} // namespace velto::FuzzyMatcher
