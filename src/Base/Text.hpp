#pragma once
// All Unicode work of the program goes through here (ICU underneath). Text is UTF-8 std::string throughout;
// a "character" is an extended grapheme cluster. Thread-safe: every function may be called from any thread.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto::Text {

// --- Decoding -------------------------------------------------------------------------------------------

// Decodes bytes as UTF-8, replacing every invalid sequence by U+FFFD. Never fails.
std::string decodeUtf8Lossy(std::string_view bytes);
bool isValidUtf8(std::string_view bytes);
std::u16string toUtf16(std::string_view utf8);
std::string fromUtf16(std::u16string_view utf16);
std::u32string toUtf32(std::string_view utf8);
std::string fromUtf32(std::u32string_view utf32);
std::string fromCodePoint(char32_t scalar);
// Decodes the scalar at byte `offset` (before the text's end) and moves `offset` past it; an ill-formed
// sequence (its maximal subpart) reads as U+FFFD, as in decodeUtf8Lossy.
char32_t nextScalar(std::string_view text, std::size_t& offset);

// --- Trimming -------------------------------------------------------------------------------------------

// Space separators (General_Category Zs) and the tab: the "trimmed" of the program. Line breaks stay.
bool isSpaceOrTab(char32_t scalar);
std::string trimSpaces(std::string_view text);
// The White_Space property, line breaks included.
bool isWhitespaceOrNewline(char32_t scalar);
std::string trimWhitespaceAndNewlines(std::string_view text);

// --- Characters (extended grapheme clusters) ------------------------------------------------------------

struct CharacterRange {
    std::size_t offset = 0; // byte offset in the UTF-8 text
    std::size_t length = 0; // byte length
    bool operator==(const CharacterRange&) const = default;
};

// Ranges tile the text as given; ill-formed bytes count as U+FFFD, so the offsets stay valid for the input.
// Functions below that give text back (characters, prefixCharacters, ...) give its lossy decoding instead.
std::vector<CharacterRange> characterRanges(std::string_view text);
// The same into `out`, reusing its storage: for callers that walk many texts in a row.
void characterRanges(std::string_view text, std::vector<CharacterRange>& out);
// The characters as separate strings, in order.
std::vector<std::string> characters(std::string_view text);
std::size_t characterCount(std::string_view text);
// Byte offset where the character with this index starts; the text's size for index >= count.
std::size_t byteOffsetOfCharacter(std::string_view text, std::size_t characterIndex);
// Index of the character containing this byte offset; the character count for offset >= size.
std::size_t characterIndexAtByteOffset(std::string_view text, std::size_t byteOffset);
// The first count characters / the text from character index on.
std::string prefixCharacters(std::string_view text, std::size_t count);
std::string dropCharacters(std::string_view text, std::size_t count);

// Whether a scalar is a character of its own wherever it stands: no neighbour joins it and it joins none
// (it is no combining or spacing mark, joiner, variation selector, skin tone, prepended mark, Hangul jamo
// or syllable, regional indicator). Only CR LF makes one character of two such scalars.
bool standsAlone(char32_t scalar);
// Whether a text is one character that stays one between any scalars that stand alone: a scalar that
// stands alone, then only marks that extend it (no joiner).
bool isCharacterStandingAlone(std::string_view text);

// Character classes, applied to one character (its first scalar where the rule says so).
bool isLetter(std::string_view character);     // first scalar Alphabetic
bool isNumber(std::string_view character);     // first scalar has a numeric type
bool isWhitespace(std::string_view character); // first scalar White_Space
bool isCased(std::string_view character);
bool isLowercase(std::string_view character);
bool isUppercase(std::string_view character);

// General categories of one scalar; a value that is no Unicode scalar belongs to none of them.
bool isControlOrFormat(char32_t scalar); // Cc or Cf: controls, and invisible marks such as U+FEFF or U+200E
bool isAlphanumeric(char32_t scalar);    // L, M or N: a letter, mark or number of any script
bool isLowercaseLetter(char32_t scalar); // Ll only: not ª, not a circled letter
bool isDecimalDigit(char32_t scalar);    // Nd only: not ½, not a superscript or circled digit

bool containsWhitespace(std::string_view text);
std::string removingWhitespace(std::string_view text);

// --- Equivalence and case -------------------------------------------------------------------------------

std::string nfc(std::string_view text);
std::string nfd(std::string_view text);
bool canonicallyEqual(std::string_view a, std::string_view b);
// Case mapping in the root locale: a Turkish user's "I" still lower-cases to "i".
std::string lowercased(std::string_view text);
// The same into `out`, reusing its storage.
void lowercased(std::string_view text, std::string& out);
std::string uppercased(std::string_view text);
// What lowercased() makes of one scalar in any text (U+0130 becomes two scalars): none for U+03A3, which
// it maps by its place in the word, and for a non-scalar value.
std::optional<std::string> lowercasedScalar(char32_t scalar);
// Every word (a run of characters between whitespace) with its first cased letter in title case and the
// rest of it lower-cased, both in the given locale (ICU locale id): "HTML export" is "Html Export", "2fast"
// is "2Fast", and with "tr" "istanbul" is "İstanbul". Whitespace stays as it is. An unknown locale id
// maps as the root locale does.
std::string capitalized(std::string_view text, const std::string& locale);
// Full case folding, for case-insensitive equality that does not depend on the locale.
std::string caseFolded(std::string_view text);
bool caseInsensitiveEqual(std::string_view a, std::string_view b);
// On whole characters, canonically equivalent: "é" has the prefix "é" written either way, but not "e".
bool hasPrefix(std::string_view text, std::string_view prefix);
bool hasSuffix(std::string_view text, std::string_view suffix);
// Case-insensitive prefix test on characters (folded, canonically equivalent).
bool hasPrefixCaseInsensitive(std::string_view text, std::string_view prefix);

// --- Localized comparison -------------------------------------------------------------------------------

// Case-insensitive comparison in the given locale (ICU locale id such as "en_US" or "de"): -1, 0 or 1.
// Accents still count; digits are compared as text. An unknown locale id falls back to the root order.
// One collator per locale is kept for the life of the process.
int localizedCaseInsensitiveCompare(std::string_view a, std::string_view b, const std::string& locale);
// True when a sorts strictly before b; the order of a stable sort by name.
bool localizedCaseInsensitiveLess(std::string_view a, std::string_view b, const std::string& locale);

// --- Properties and names -------------------------------------------------------------------------------

// The Unicode character name of a scalar ("GRINNING FACE"); empty when it has none.
std::string characterName(char32_t scalar);
// Emoji properties of one scalar; a value that is no Unicode scalar has none of them.
bool isEmoji(char32_t scalar);              // Emoji: may be shown as an emoji (digits and # included)
bool isEmojiModifier(char32_t scalar);      // Emoji_Modifier: the skin tones
bool hasEmojiPresentation(char32_t scalar); // Emoji_Presentation: drawn as emoji without a selector

// --- Splitting and joining helpers ----------------------------------------------------------------------

// Splits at every occurrence of the separator (bytes), keeping empty pieces.
std::vector<std::string> split(std::string_view text, std::string_view separator);
std::string join(const std::vector<std::string>& pieces, std::string_view separator);

} // namespace velto::Text
