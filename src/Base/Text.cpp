#include "Base/Text.hpp"

#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/stringpiece.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace velto::Text {

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

bool isScalarValue(char32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// Eight bytes at a time: catalogue texts are mostly ASCII and every hot path starts with this test.
bool isAscii(std::string_view text) {
    const char* p = text.data();
    std::size_t n = text.size();
    while (n >= 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, p, 8);
        if ((chunk & 0x8080808080808080ULL) != 0) {
            return false;
        }
        p += 8;
        n -= 8;
    }
    for (; n > 0; --n, ++p) {
        if (static_cast<unsigned char>(*p) >= 0x80) {
            return false;
        }
    }
    return true;
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char asciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

void appendUtf8(std::string& out, char32_t c) {
    if (!isScalarValue(c)) {
        c = replacementCharacter;
    }
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Runs f on the text when it is valid UTF-8, else on its lossy decoding, so ICU only ever sees well-formed
// input.
template <typename F> auto withValidUtf8(std::string_view text, F&& f) {
    if (isValidUtf8(text)) {
        return f(text);
    }
    const std::string decoded = decodeUtf8Lossy(text);
    return f(std::string_view(decoded));
}

icu::StringPiece piece(std::string_view text) {
    return icu::StringPiece(text.data(), static_cast<int32_t>(text.size()));
}

bool fitsIcu(std::string_view text) {
    return text.size() <= static_cast<std::size_t>(INT32_MAX);
}

// --- Grapheme clusters
// --------------------------------------------------------------------------------------

std::unique_ptr<icu::BreakIterator> makeCharacterIterator() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) {
        iterator.reset();
    }
    return iterator;
}

// One iterator per thread; a nested walk (a callback that walks again) gets a fresh one instead of
// resetting the outer walk's text.
struct CharacterIteratorLease {
    CharacterIteratorLease() {
        thread_local std::unique_ptr<icu::BreakIterator> cached = makeCharacterIterator();
        thread_local bool inUse = false;
        if (!inUse && cached) {
            iterator = cached.get();
            flag = &inUse;
            inUse = true;
        } else {
            owned = makeCharacterIterator();
            iterator = owned.get();
        }
    }
    ~CharacterIteratorLease() {
        if (flag != nullptr) {
            *flag = false;
        }
    }
    CharacterIteratorLease(const CharacterIteratorLease&) = delete;
    CharacterIteratorLease& operator=(const CharacterIteratorLease&) = delete;

    icu::BreakIterator* iterator = nullptr;
    std::unique_ptr<icu::BreakIterator> owned;
    bool* flag = nullptr;
};

// Whether the text is well-formed UTF-8 and accept(c) holds for every scalar beyond ASCII.
template <class Accept> bool everyNonAsciiScalar(std::string_view text, Accept accept) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t length = text.size();
    for (std::size_t i = 0; i < length;) {
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        if (c < 0 || !accept(c)) {
            return false;
        }
    }
    return true;
}

// Whether every scalar of well-formed text is a character of its own (CR LF aside): none of them joins a
// neighbour, as combining and spacing marks, joiners, variation selectors, skin tones, prepended marks,
// Hangul jamo and syllables and regional indicators do. Most text beyond ASCII (accented letters, Greek,
// Cyrillic, CJK, arrows and symbols) is of this kind, and walking it needs no break iterator.
bool everyScalarStandsAlone(std::string_view text) {
    return everyNonAsciiScalar(text, [](UChar32 c) { return standsAlone(static_cast<char32_t>(c)); });
}

// Calls f(offset, length) for every character in order; f returns false to stop. Byte offsets refer to the
// text as given: ill-formed bytes are read as U+FFFD by the UTF-8 text provider, never past the end.
template <typename F> void forEachCharacter(std::string_view text, F&& f) {
    const std::size_t n = text.size();
    if (n == 0) {
        return;
    }
    if (isAscii(text)) {
        // In ASCII only CR LF forms a cluster of more than one byte.
        for (std::size_t i = 0; i < n;) {
            const std::size_t length = (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
            if (!f(i, length)) {
                return;
            }
            i += length;
        }
        return;
    }
    if (everyScalarStandsAlone(text)) {
        for (std::size_t i = 0; i < n;) {
            std::size_t next = i;
            if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') {
                next = i + 2;
            } else {
                nextScalar(text, next);
            }
            if (!f(i, next - i)) {
                return;
            }
            i = next;
        }
        return;
    }
    CharacterIteratorLease lease;
    UErrorCode status = U_ZERO_ERROR;
    UText ut = UTEXT_INITIALIZER;
    if (lease.iterator != nullptr && fitsIcu(text)) {
        utext_openUTF8(&ut, text.data(), static_cast<int64_t>(n), &status);
        if (U_SUCCESS(status)) {
            lease.iterator->setText(&ut, status);
        }
    } else {
        status = U_UNSUPPORTED_ERROR;
    }
    if (U_FAILURE(status)) {
        utext_close(&ut);
        // Without a break iterator every scalar counts as a character.
        for (std::size_t i = 0; i < n;) {
            std::size_t next = i;
            nextScalar(text, next);
            if (!f(i, next - i)) {
                return;
            }
            i = next;
        }
        return;
    }
    icu::BreakIterator& it = *lease.iterator;
    std::int32_t start = it.first();
    for (std::int32_t end = it.next(); end != icu::BreakIterator::DONE; start = end, end = it.next()) {
        if (end <= start) {
            break;
        }
        if (!f(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start))) {
            break;
        }
    }
    // The iterator keeps a pointer into this text until its next setText; it is never used before that.
    utext_close(&ut);
}

bool isCharacterBoundary(std::string_view text, std::size_t offset) {
    if (offset == 0 || offset >= text.size()) {
        return true;
    }
    bool found = false;
    forEachCharacter(text, [&](std::size_t start, std::size_t) {
        if (start >= offset) {
            found = start == offset;
            return false;
        }
        return true;
    });
    return found;
}

char32_t firstScalar(std::string_view character) {
    std::size_t i = 0;
    return nextScalar(character, i);
}

// The text as one scalar when it is exactly one.
bool singleScalar(std::string_view character, char32_t& scalar) {
    std::size_t i = 0;
    scalar = nextScalar(character, i);
    return i == character.size();
}

// --- Normalization and case
// ---------------------------------------------------------------------------------

std::string normalizeValid(std::string_view text, bool compose) {
    if (isAscii(text) || !fitsIcu(text)) {
        return std::string(text);
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer =
        compose ? icu::Normalizer2::getNFCInstance(status) : icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status) || normalizer == nullptr) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    icu::StringByteSink<std::string> sink(&out);
    normalizer->normalizeUTF8(0, piece(text), sink, nullptr, status);
    if (U_FAILURE(status)) {
        return std::string(text);
    }
    return out;
}

enum class CaseOperation { lower, upper, fold };

// Lowercases well-formed text scalar by scalar, which gives the root locale's full mapping for every scalar
// but two: the capital I with dot above, whose lowercase is two scalars, and the capital sigma, whose
// lowercase depends on its place in the word. False, with `out` unspecified, when the text holds either.
bool lowercaseByScalar(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t length = text.size();
    for (std::size_t i = 0; i < length;) {
        if (s[i] < 0x80) {
            out.push_back(asciiLower(static_cast<char>(s[i])));
            ++i;
            continue;
        }
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        if (c < 0) {
            return false;
        }
        const auto lower = lowercasedScalar(static_cast<char32_t>(c));
        if (!lower) {
            return false;
        }
        out.append(*lower);
    }
    return true;
}

// Maps into `out`, reusing its storage.
void mapCaseValid(std::string_view text, CaseOperation operation, std::string& out) {
    if (isAscii(text)) {
        out.assign(text);
        for (char& c : out) {
            c = operation == CaseOperation::upper ? asciiUpper(c) : asciiLower(c);
        }
        return;
    }
    if (!fitsIcu(text)) {
        out.assign(text);
        return;
    }
    if (operation == CaseOperation::lower && lowercaseByScalar(text, out)) {
        return;
    }
    out.clear();
    out.reserve(text.size());
    icu::StringByteSink<std::string> sink(&out);
    UErrorCode status = U_ZERO_ERROR;
    // The root locale ("") keeps the mapping the same for every user, a Turkish one included.
    switch (operation) {
    case CaseOperation::lower:
        icu::CaseMap::utf8ToLower("", 0, piece(text), sink, nullptr, status);
        break;
    case CaseOperation::upper:
        icu::CaseMap::utf8ToUpper("", 0, piece(text), sink, nullptr, status);
        break;
    case CaseOperation::fold:
        icu::CaseMap::utf8Fold(U_FOLD_CASE_DEFAULT, piece(text), sink, nullptr, status);
        break;
    }
    if (U_FAILURE(status)) {
        out.assign(text);
    }
}

std::string mapCaseValid(std::string_view text, CaseOperation operation) {
    std::string out;
    mapCaseValid(text, operation, out);
    return out;
}

// The canonical caseless form: two texts match ignoring case exactly when their forms are equal.
std::string caselessKey(std::string_view validText) {
    if (isAscii(validText)) {
        return mapCaseValid(validText, CaseOperation::fold);
    }
    const std::string decomposed = normalizeValid(validText, false);
    const std::string folded = mapCaseValid(decomposed, CaseOperation::fold);
    return normalizeValid(folded, false);
}

// text begins with prefix, and the prefix ends on a character boundary of text.
bool startsWithAtBoundary(std::string_view text, std::string_view prefix) {
    if (prefix.empty()) {
        return true;
    }
    if (text.size() < prefix.size() || text.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    return isCharacterBoundary(text, prefix.size());
}

bool endsWithAtBoundary(std::string_view text, std::string_view suffix) {
    if (suffix.empty()) {
        return true;
    }
    if (text.size() < suffix.size() ||
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    return isCharacterBoundary(text, text.size() - suffix.size());
}

// --- Collation
// ----------------------------------------------------------------------------------------------

std::unique_ptr<icu::Collator> makeCollator(const std::string& locale) {
    // The process-wide prototypes: one per locale, created once, never changed after creation.
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<icu::Collator>> prototypes;
    std::lock_guard<std::mutex> lock(mutex);
    auto found = prototypes.find(locale);
    if (found == prototypes.end()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> collator(
            icu::Collator::createInstance(icu::Locale::createCanonical(locale.c_str()), status));
        if (U_FAILURE(status)) {
            collator.reset();
        }
        if (collator) {
            // Secondary strength: accents count, case does not.
            collator->setStrength(icu::Collator::SECONDARY);
            collator->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, status);
            if (U_FAILURE(status)) {
                collator.reset();
            }
        }
        found = prototypes.emplace(locale, std::move(collator)).first;
    }
    if (!found->second) {
        return nullptr;
    }
    return std::unique_ptr<icu::Collator>(found->second->clone());
}

// Each thread compares with its own clone, so sorting never waits on a lock.
icu::Collator* collatorFor(const std::string& locale) {
    thread_local std::unordered_map<std::string, std::unique_ptr<icu::Collator>> collators;
    auto found = collators.find(locale);
    if (found == collators.end()) {
        found = collators.emplace(locale, makeCollator(locale)).first;
    }
    return found->second.get();
}

int sign(int value) {
    return (value > 0) - (value < 0);
}

} // namespace

// --- Decoding
// -----------------------------------------------------------------------------------------------

char32_t nextScalar(std::string_view text, std::size_t& offset) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t length = text.size();
    UChar32 c = 0;
    U8_NEXT_OR_FFFD(s, offset, length, c);
    return static_cast<char32_t>(c);
}

bool isValidUtf8(std::string_view bytes) {
    if (isAscii(bytes)) {
        return true;
    }
    return everyNonAsciiScalar(bytes, [](UChar32) { return true; });
}

std::string decodeUtf8Lossy(std::string_view bytes) {
    if (isValidUtf8(bytes)) {
        return std::string(bytes);
    }
    std::string out;
    out.reserve(bytes.size() + 8);
    for (std::size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            out.push_back(static_cast<char>(byte));
            ++i;
            continue;
        }
        appendUtf8(out, nextScalar(bytes, i));
    }
    return out;
}

std::u16string toUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = nextScalar(utf8, i);
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            out.push_back(static_cast<char16_t>(U16_LEAD(c)));
            out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
        }
    }
    return out;
}

std::string fromUtf16(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (U16_IS_LEAD(unit) && i + 1 < utf16.size() && U16_IS_TRAIL(utf16[i + 1])) {
            appendUtf8(out, static_cast<char32_t>(U16_GET_SUPPLEMENTARY(unit, utf16[i + 1])));
            ++i;
        } else if (U16_IS_SURROGATE(unit)) {
            appendUtf8(out, replacementCharacter);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::u32string toUtf32(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        out.push_back(nextScalar(utf8, i));
    }
    return out;
}

std::string fromUtf32(std::u32string_view utf32) {
    std::string out;
    out.reserve(utf32.size());
    for (const char32_t c : utf32) {
        appendUtf8(out, c);
    }
    return out;
}

std::string fromCodePoint(char32_t scalar) {
    std::string out;
    appendUtf8(out, scalar);
    return out;
}

// --- Trimming
// -----------------------------------------------------------------------------------------------

bool isSpaceOrTab(char32_t scalar) {
    if (scalar < 0x80) {
        return scalar == ' ' || scalar == '\t';
    }
    return isScalarValue(scalar) && u_charType(static_cast<UChar32>(scalar)) == U_SPACE_SEPARATOR;
}

bool isWhitespaceOrNewline(char32_t scalar) {
    if (scalar < 0x80) {
        return scalar == ' ' || (scalar >= '\t' && scalar <= '\r');
    }
    return isScalarValue(scalar) && u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_WHITE_SPACE);
}

namespace {

template <typename Predicate> std::string trimValid(std::string_view text, Predicate isTrimmed) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!isTrimmed(nextScalar(text, next))) {
            break;
        }
        begin = next;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
            --start;
        }
        std::size_t next = start;
        if (!isTrimmed(nextScalar(text, next))) {
            break;
        }
        end = start;
    }
    return std::string(text.substr(begin, end - begin));
}

} // namespace

std::string trimSpaces(std::string_view text) {
    return withValidUtf8(text, [](std::string_view valid) { return trimValid(valid, isSpaceOrTab); });
}

std::string trimWhitespaceAndNewlines(std::string_view text) {
    return withValidUtf8(text,
                         [](std::string_view valid) { return trimValid(valid, isWhitespaceOrNewline); });
}

// --- Characters
// ---------------------------------------------------------------------------------------------

std::vector<CharacterRange> characterRanges(std::string_view text) {
    std::vector<CharacterRange> ranges;
    characterRanges(text, ranges);
    return ranges;
}

void characterRanges(std::string_view text, std::vector<CharacterRange>& out) {
    out.clear();
    out.reserve(text.size());
    forEachCharacter(text, [&](std::size_t offset, std::size_t length) {
        out.push_back({offset, length});
        return true;
    });
}

// Below U+0300 no scalar joins a neighbour.
bool standsAlone(char32_t scalar) {
    if (scalar < 0x300) {
        return true;
    }
    if (!isScalarValue(scalar)) {
        return false;
    }
    const auto kind = u_getIntPropertyValue(static_cast<UChar32>(scalar), UCHAR_GRAPHEME_CLUSTER_BREAK);
    return kind == U_GCB_OTHER || kind == U_GCB_CONTROL;
}

bool isCharacterStandingAlone(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    std::size_t i = 0;
    if (!standsAlone(nextScalar(text, i))) {
        return false;
    }
    while (i < text.size()) {
        const char32_t scalar = nextScalar(text, i);
        const auto kind = u_getIntPropertyValue(static_cast<UChar32>(scalar), UCHAR_GRAPHEME_CLUSTER_BREAK);
        if (kind != U_GCB_EXTEND && kind != U_GCB_SPACING_MARK) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> characters(std::string_view text) {
    return withValidUtf8(text, [](std::string_view valid) {
        std::vector<std::string> result;
        result.reserve(valid.size());
        forEachCharacter(valid, [&](std::size_t offset, std::size_t length) {
            result.emplace_back(valid.substr(offset, length));
            return true;
        });
        return result;
    });
}

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    forEachCharacter(text, [&](std::size_t, std::size_t) {
        ++count;
        return true;
    });
    return count;
}

std::size_t byteOffsetOfCharacter(std::string_view text, std::size_t characterIndex) {
    std::size_t offset = text.size();
    std::size_t index = 0;
    forEachCharacter(text, [&](std::size_t start, std::size_t) {
        if (index == characterIndex) {
            offset = start;
            return false;
        }
        ++index;
        return true;
    });
    return offset;
}

std::size_t characterIndexAtByteOffset(std::string_view text, std::size_t byteOffset) {
    std::size_t index = 0;
    forEachCharacter(text, [&](std::size_t start, std::size_t length) {
        if (byteOffset < start + length) {
            return false;
        }
        ++index;
        return true;
    });
    return index;
}

std::string prefixCharacters(std::string_view text, std::size_t count) {
    return withValidUtf8(text, [count](std::string_view valid) {
        return std::string(valid.substr(0, byteOffsetOfCharacter(valid, count)));
    });
}

std::string dropCharacters(std::string_view text, std::size_t count) {
    return withValidUtf8(text, [count](std::string_view valid) {
        return std::string(valid.substr(byteOffsetOfCharacter(valid, count)));
    });
}

bool isLetter(std::string_view character) {
    if (character.empty()) {
        return false;
    }
    const char32_t c = firstScalar(character);
    if (c < 0x80) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

bool isNumber(std::string_view character) {
    if (character.empty()) {
        return false;
    }
    const char32_t c = firstScalar(character);
    if (c < 0x80) {
        return c >= '0' && c <= '9';
    }
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isWhitespace(std::string_view character) {
    if (character.empty()) {
        return false;
    }
    return isWhitespaceOrNewline(firstScalar(character));
}

bool isCased(std::string_view character) {
    if (character.empty()) {
        return false;
    }
    char32_t scalar = 0;
    if (singleScalar(character, scalar)) {
        if (scalar < 0x80) {
            return (scalar >= 'a' && scalar <= 'z') || (scalar >= 'A' && scalar <= 'Z');
        }
        if (u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_CASED)) {
            return true;
        }
    }
    return withValidUtf8(character, [](std::string_view valid) {
        return !canonicallyEqual(lowercased(valid), valid) || !canonicallyEqual(uppercased(valid), valid);
    });
}

bool isLowercase(std::string_view character) {
    if (character.empty()) {
        return false;
    }
    char32_t scalar = 0;
    if (singleScalar(character, scalar)) {
        return isScalarValue(scalar) && u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_LOWERCASE);
    }
    return withValidUtf8(character, [](std::string_view valid) {
        return canonicallyEqual(lowercased(valid), valid) && isCased(valid);
    });
}

bool isUppercase(std::string_view character) {
    if (character.empty()) {
        return false;
    }
    char32_t scalar = 0;
    if (singleScalar(character, scalar)) {
        return isScalarValue(scalar) && u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_UPPERCASE);
    }
    return withValidUtf8(character, [](std::string_view valid) {
        return canonicallyEqual(uppercased(valid), valid) && isCased(valid);
    });
}

namespace {

std::int8_t generalCategory(char32_t scalar) {
    return isScalarValue(scalar) ? u_charType(static_cast<UChar32>(scalar))
                                 : static_cast<std::int8_t>(U_UNASSIGNED);
}

} // namespace

bool isControlOrFormat(char32_t scalar) {
    const auto category = generalCategory(scalar);
    return category == U_CONTROL_CHAR || category == U_FORMAT_CHAR;
}

bool isAlphanumeric(char32_t scalar) {
    if (scalar < 0x80) {
        return (scalar >= 'a' && scalar <= 'z') || (scalar >= 'A' && scalar <= 'Z') ||
               (scalar >= '0' && scalar <= '9');
    }
    return isScalarValue(scalar) &&
           (U_GET_GC_MASK(static_cast<UChar32>(scalar)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

bool isLowercaseLetter(char32_t scalar) {
    if (scalar < 0x80) {
        return scalar >= 'a' && scalar <= 'z';
    }
    return generalCategory(scalar) == U_LOWERCASE_LETTER;
}

bool isDecimalDigit(char32_t scalar) {
    if (scalar < 0x80) {
        return scalar >= '0' && scalar <= '9';
    }
    return generalCategory(scalar) == U_DECIMAL_DIGIT_NUMBER;
}

bool containsWhitespace(std::string_view text) {
    if (isAscii(text)) {
        for (const char c : text) {
            if (c == ' ' || (c >= '\t' && c <= '\r')) {
                return true;
            }
        }
        return false;
    }
    bool found = false;
    forEachCharacter(text, [&](std::size_t offset, std::size_t length) {
        found = isWhitespace(text.substr(offset, length));
        return !found;
    });
    return found;
}

std::string removingWhitespace(std::string_view text) {
    if (isAscii(text)) {
        std::string out;
        out.reserve(text.size());
        for (const char c : text) {
            if (!(c == ' ' || (c >= '\t' && c <= '\r'))) {
                out.push_back(c);
            }
        }
        return out;
    }
    return withValidUtf8(text, [](std::string_view valid) {
        std::string out;
        out.reserve(valid.size());
        forEachCharacter(valid, [&](std::size_t offset, std::size_t length) {
            const std::string_view character = valid.substr(offset, length);
            if (!isWhitespace(character)) {
                out.append(character);
            }
            return true;
        });
        return out;
    });
}

// --- Equivalence and case
// -----------------------------------------------------------------------------------

std::string nfc(std::string_view text) {
    return withValidUtf8(text, [](std::string_view valid) { return normalizeValid(valid, true); });
}

std::string nfd(std::string_view text) {
    return withValidUtf8(text, [](std::string_view valid) { return normalizeValid(valid, false); });
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
    if (a == b) {
        return true;
    }
    if (isAscii(a) && isAscii(b)) {
        return false;
    }
    return nfd(a) == nfd(b);
}

std::string lowercased(std::string_view text) {
    return withValidUtf8(text,
                         [](std::string_view valid) { return mapCaseValid(valid, CaseOperation::lower); });
}

void lowercased(std::string_view text, std::string& out) {
    if (isValidUtf8(text)) {
        mapCaseValid(text, CaseOperation::lower, out);
    } else {
        mapCaseValid(decodeUtf8Lossy(text), CaseOperation::lower, out);
    }
}

// The root locale's full lowercase mapping is its simple one for every scalar but two: U+0130, which
// lowercases to two scalars, and U+03A3.
std::optional<std::string> lowercasedScalar(char32_t scalar) {
    if (scalar < 0x80) {
        return std::string(1, asciiLower(static_cast<char>(scalar)));
    }
    if (!isScalarValue(scalar) || scalar == 0x3A3) {
        return std::nullopt;
    }
    if (scalar != 0x130) {
        return fromCodePoint(static_cast<char32_t>(u_tolower(static_cast<UChar32>(scalar))));
    }
    const std::string own = fromCodePoint(scalar);
    std::string out;
    icu::StringByteSink<std::string> sink(&out);
    UErrorCode status = U_ZERO_ERROR;
    icu::CaseMap::utf8ToLower("", 0, piece(own), sink, nullptr, status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return out;
}

std::string uppercased(std::string_view text) {
    return withValidUtf8(text,
                         [](std::string_view valid) { return mapCaseValid(valid, CaseOperation::upper); });
}

namespace {

// One word in title case: ICU is told the whole text is the word, and that the letter to title-case is its
// first cased one, so a leading digit or quote does not use up the word's capital.
void appendCapitalizedWord(std::string& out, std::string_view word, const char* locale) {
    if (word.empty()) {
        return;
    }
    if (!fitsIcu(word)) {
        out.append(word);
        return;
    }
    std::string mapped;
    mapped.reserve(word.size());
    icu::StringByteSink<std::string> sink(&mapped);
    UErrorCode status = U_ZERO_ERROR;
    icu::CaseMap::utf8ToTitle(locale, U_TITLECASE_WHOLE_STRING | U_TITLECASE_ADJUST_TO_CASED, nullptr,
                              piece(word), sink, nullptr, status);
    out.append(U_SUCCESS(status) ? std::string_view(mapped) : word);
}

std::string capitalizedValid(std::string_view text, const std::string& locale) {
    // ICU reads only the language of the id; a malformed id gives a language it has no rules for.
    const icu::Locale canonical = icu::Locale::createCanonical(locale.c_str());
    const char* language = canonical.isBogus() ? "" : canonical.getName();
    std::string out;
    out.reserve(text.size());
    std::size_t wordStart = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        if (isWhitespaceOrNewline(nextScalar(text, i))) {
            appendCapitalizedWord(out, text.substr(wordStart, start - wordStart), language);
            out.append(text.substr(start, i - start));
            wordStart = i;
        }
    }
    appendCapitalizedWord(out, text.substr(wordStart), language);
    return out;
}

} // namespace

std::string capitalized(std::string_view text, const std::string& locale) {
    return withValidUtf8(text, [&locale](std::string_view valid) { return capitalizedValid(valid, locale); });
}

std::string caseFolded(std::string_view text) {
    return withValidUtf8(text,
                         [](std::string_view valid) { return mapCaseValid(valid, CaseOperation::fold); });
}

bool caseInsensitiveEqual(std::string_view a, std::string_view b) {
    if (isAscii(a) && isAscii(b)) {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (asciiLower(a[i]) != asciiLower(b[i])) {
                return false;
            }
        }
        return true;
    }
    const std::string keyA = withValidUtf8(a, caselessKey);
    const std::string keyB = withValidUtf8(b, caselessKey);
    return keyA == keyB;
}

bool hasPrefix(std::string_view text, std::string_view prefix) {
    if (prefix.empty()) {
        return true;
    }
    if (isAscii(text) && isAscii(prefix)) {
        return startsWithAtBoundary(text, prefix);
    }
    return startsWithAtBoundary(nfd(text), nfd(prefix));
}

bool hasSuffix(std::string_view text, std::string_view suffix) {
    if (suffix.empty()) {
        return true;
    }
    if (isAscii(text) && isAscii(suffix)) {
        return endsWithAtBoundary(text, suffix);
    }
    return endsWithAtBoundary(nfd(text), nfd(suffix));
}

bool hasPrefixCaseInsensitive(std::string_view text, std::string_view prefix) {
    if (prefix.empty()) {
        return true;
    }
    if (isAscii(text) && isAscii(prefix)) {
        if (text.size() < prefix.size()) {
            return false;
        }
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            if (asciiLower(text[i]) != asciiLower(prefix[i])) {
                return false;
            }
        }
        return isCharacterBoundary(text, prefix.size());
    }
    return startsWithAtBoundary(withValidUtf8(text, caselessKey), withValidUtf8(prefix, caselessKey));
}

// --- Localized comparison
// -----------------------------------------------------------------------------------

int localizedCaseInsensitiveCompare(std::string_view a, std::string_view b, const std::string& locale) {
    icu::Collator* collator = collatorFor(locale);
    return withValidUtf8(a, [&](std::string_view validA) {
        return withValidUtf8(b, [&](std::string_view validB) {
            if (collator != nullptr && fitsIcu(validA) && fitsIcu(validB)) {
                UErrorCode status = U_ZERO_ERROR;
                const UCollationResult result = collator->compareUTF8(piece(validA), piece(validB), status);
                if (U_SUCCESS(status)) {
                    return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
                }
            }
            // No collator at all: the folded texts in code-point order (UTF-8 byte order is code-point
            // order).
            return sign(caseFolded(validA).compare(caseFolded(validB)));
        });
    });
}

bool localizedCaseInsensitiveLess(std::string_view a, std::string_view b, const std::string& locale) {
    return localizedCaseInsensitiveCompare(a, b, locale) < 0;
}

// --- Properties and names
// -----------------------------------------------------------------------------------

std::string characterName(char32_t scalar) {
    if (!isScalarValue(scalar)) {
        return {};
    }
    char buffer[256];
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t length =
        u_charName(static_cast<UChar32>(scalar), U_UNICODE_CHAR_NAME, buffer, sizeof buffer, &status);
    if (U_FAILURE(status) || length <= 0 || length >= static_cast<std::int32_t>(sizeof buffer)) {
        return {};
    }
    return std::string(buffer, static_cast<std::size_t>(length));
}

namespace {

bool hasProperty(char32_t scalar, UProperty property) {
    return isScalarValue(scalar) && u_hasBinaryProperty(static_cast<UChar32>(scalar), property);
}

} // namespace

bool isEmoji(char32_t scalar) {
    return hasProperty(scalar, UCHAR_EMOJI);
}

bool isEmojiModifier(char32_t scalar) {
    return hasProperty(scalar, UCHAR_EMOJI_MODIFIER);
}

bool hasEmojiPresentation(char32_t scalar) {
    return hasProperty(scalar, UCHAR_EMOJI_PRESENTATION);
}

// --- Splitting and joining
// ----------------------------------------------------------------------------------

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    if (separator.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t found = text.find(separator, start);
        if (found == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, found - start));
        start = found + separator.size();
    }
}

std::string join(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string out;
    std::size_t total = 0;
    for (const auto& piece : pieces) {
        total += piece.size() + separator.size();
    }
    out.reserve(total);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            out.append(separator);
        }
        out.append(pieces[i]);
    }
    return out;
}

} // namespace velto::Text
