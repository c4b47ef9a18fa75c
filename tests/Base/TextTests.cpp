#include "Base/Text.hpp"

#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace velto {
namespace {

using Text::CharacterRange;

// --- Decoding -------------------------------------------------------------------------------------------

struct DecodeCase {
    std::string bytes;
    std::string decoded;
};

TEST(TextDecoding, LossyDecodingReplacesEachIllFormedSubpart) {
    const std::string fffd = "\xEF\xBF\xBD";
    const std::vector<DecodeCase> cases = {
        {"", ""},
        {"abc", "abc"},
        {"\xC3\xA9\xF0\x9F\x98\x80", "\xC3\xA9\xF0\x9F\x98\x80"},
        {"a\xFF"
         "b",
         "a" + fffd + "b"},
        {"\xE2\x82", fffd},                              // truncated three-byte sequence: one replacement
        {"\xF0\x9F\x98", fffd},                          // truncated four-byte sequence: one replacement
        {"\xE2\x82x", fffd + "x"},                       // truncated in the middle of the text
        {"\xC0\x80", fffd + fffd},                       // overlong encoding
        {"\xED\xA0\x80", fffd + fffd + fffd},            // an encoded surrogate
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd}, // beyond U+10FFFF
        {"\x80", fffd},                                  // lone continuation byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text::decodeUtf8Lossy(c.bytes), c.decoded) << c.bytes;
        EXPECT_EQ(Text::isValidUtf8(c.bytes), c.bytes == c.decoded) << c.bytes;
        EXPECT_TRUE(Text::isValidUtf8(Text::decodeUtf8Lossy(c.bytes)));
    }
}

TEST(TextDecoding, ConversionsBetweenEncodingsReplaceWhatIsNotAScalar) {
    EXPECT_EQ(Text::toUtf16("a\xF0\x9F\x98\x80"), u"a\U0001F600");
    EXPECT_EQ(Text::fromUtf16(u"a\U0001F600"), "a\xF0\x9F\x98\x80");
    EXPECT_EQ(Text::fromUtf16(std::u16string{0xD800, u'x'}), "\xEF\xBF\xBDx"); // lone lead surrogate
    EXPECT_EQ(Text::fromUtf16(std::u16string{u'x', 0xDC00}), "x\xEF\xBF\xBD"); // lone trail surrogate
    EXPECT_EQ(Text::toUtf32("\xC3\xA9\xFF"), (std::u32string{0xE9, 0xFFFD}));
    EXPECT_EQ(Text::fromUtf32(std::u32string{U'a', 0x110000, 0xDFFF}), "a\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(Text::fromCodePoint(0x1F600), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Text::fromCodePoint(0x7F), "\x7F");
    EXPECT_EQ(Text::fromCodePoint(0x7FF), "\xDF\xBF");
    EXPECT_EQ(Text::fromCodePoint(0xD800), "\xEF\xBF\xBD");
}

// --- Trimming -------------------------------------------------------------------------------------------

struct TrimCase {
    std::string text;
    std::string spacesTrimmed;
    std::string whitespaceTrimmed;
};

TEST(TextTrimming, SpacesAndTabsOnlyOrAllWhitespace) {
    const std::vector<TrimCase> cases = {
        {"", "", ""},
        {"   ", "", ""},
        {"  hello  ", "hello", "hello"},
        {"\thello\t", "hello", "hello"},
        {"a b", "a b", "a b"},
        // No-break space, ideographic space, em space: all space separators.
        {"\xC2\xA0\xE3\x80\x80hello\xE2\x80\x83", "hello", "hello"},
        // Line breaks stay for the plain trim.
        {"\nhello\n", "\nhello\n", "hello"},
        {" \n hello \n ", "\n hello \n", "hello"},
        {"  word\n\n", "word\n\n", "word"},
        {"line1\nline2\n", "line1\nline2\n", "line1\nline2"},
        // Line separator, next line, CR LF.
        {"\r\n\xE2\x80\xA8x\xC2\x85", "\r\n\xE2\x80\xA8x\xC2\x85", "x"},
        // A zero-width space is a format character, not a space.
        {"\xE2\x80\x8Bx", "\xE2\x80\x8Bx", "\xE2\x80\x8Bx"},
        {" \xC3\xA9 ", "\xC3\xA9", "\xC3\xA9"},
        // Ill-formed bytes are decoded first and are not whitespace.
        {" \xFF ", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text::trimSpaces(c.text), c.spacesTrimmed) << c.text;
        EXPECT_EQ(Text::trimWhitespaceAndNewlines(c.text), c.whitespaceTrimmed) << c.text;
    }
}

TEST(TextTrimming, ScalarSets) {
    for (const char32_t c : {U' ', U'\t', char32_t{0xA0}, char32_t{0x1680}, char32_t{0x2000},
                             char32_t{0x202F}, char32_t{0x3000}}) {
        EXPECT_TRUE(Text::isSpaceOrTab(c)) << static_cast<unsigned>(c);
        EXPECT_TRUE(Text::isWhitespaceOrNewline(c)) << static_cast<unsigned>(c);
    }
    for (const char32_t c :
         {U'\n', U'\r', U'\v', U'\f', char32_t{0x85}, char32_t{0x2028}, char32_t{0x2029}}) {
        EXPECT_FALSE(Text::isSpaceOrTab(c)) << static_cast<unsigned>(c);
        EXPECT_TRUE(Text::isWhitespaceOrNewline(c)) << static_cast<unsigned>(c);
    }
    for (const char32_t c :
         {U'a', char32_t{0x200B}, char32_t{0xFEFF}, char32_t{0xD800}, char32_t{0x110000}}) {
        EXPECT_FALSE(Text::isSpaceOrTab(c)) << static_cast<unsigned>(c);
        EXPECT_FALSE(Text::isWhitespaceOrNewline(c)) << static_cast<unsigned>(c);
    }
}

// --- Characters -----------------------------------------------------------------------------------------

struct ClusterCase {
    std::string text;
    std::vector<std::string> characters;
};

TEST(TextCharacters, ExtendedGraphemeClusters) {
    const std::vector<ClusterCase> cases = {
        {"", {}},
        {"abc", {"a", "b", "c"}},
        {"e\xCC\x81x", {"e\xCC\x81", "x"}},                                          // e + combining acute
        {"a\r\nb", {"a", "\r\n", "b"}},                                              // CR LF is one character
        {"\n\r", {"\n", "\r"}},                                                      // LF CR is two
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", // family, ZWJ sequence
         {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"}},
        {"\xF0\x9F\x87\xB8\xF0\x9F\x87\xAA\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", // two flags
         {"\xF0\x9F\x87\xB8\xF0\x9F\x87\xAA", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"}},
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBDx",
         {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "x"}}, // skin-tone modifier
        {"\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", {"\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8"}}, // Hangul jamo
        {"\xE0\xA4\xA8\xE0\xA4\xBF",
         {"\xE0\xA4\xA8\xE0\xA4\xBF"}}, // Devanagari consonant + spacing vowel sign
        {"1\xEF\xB8\x8F\xE2\x83\xA3", {"1\xEF\xB8\x8F\xE2\x83\xA3"}}, // keycap
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text::characters(c.text), c.characters) << c.text;
        EXPECT_EQ(Text::characterCount(c.text), c.characters.size()) << c.text;
        std::vector<CharacterRange> expectedRanges;
        std::size_t offset = 0;
        for (const auto& character : c.characters) {
            expectedRanges.push_back({offset, character.size()});
            offset += character.size();
        }
        EXPECT_EQ(Text::characterRanges(c.text), expectedRanges) << c.text;
    }
}

// What ICU's own character iterator and root lowercasing give, to hold the walks that take shortcuts to.
std::vector<CharacterRange> icuCharacterRanges(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    UText ut = UTEXT_INITIALIZER;
    utext_openUTF8(&ut, text.data(), static_cast<int64_t>(text.size()), &status);
    it->setText(&ut, status);
    std::vector<CharacterRange> ranges;
    for (int32_t start = it->first(), end = it->next(); end != icu::BreakIterator::DONE;
         start = end, end = it->next()) {
        ranges.push_back({static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)});
    }
    utext_close(&ut);
    EXPECT_TRUE(U_SUCCESS(status));
    return ranges;
}

std::string icuLowercased(const std::string& text) {
    std::string out;
    icu::StringByteSink<std::string> sink(&out);
    UErrorCode status = U_ZERO_ERROR;
    icu::CaseMap::utf8ToLower("", 0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink,
                              nullptr, status);
    EXPECT_TRUE(U_SUCCESS(status));
    return out;
}

std::string utf8(const std::u32string& scalars) {
    return Text::fromUtf32(scalars);
}

TEST(TextCharacters, WalksAndLowercasingAgreeWithICUOnEveryKindOfText) {
    // Texts that join scalars into one character (combining, joining, variation, Hangul, flags, prepended
    // and spacing marks) next to texts whose every scalar stands alone, and the case mappings that depend
    // on more than one scalar.
    const std::vector<std::string> texts = {
        "Caf\u00E9 \u25B8 Men\u00FC \u2026", // accented letters, an arrow, an ellipsis
        "Cafe\u0301",                        // combining acute
        "\u65E5\u672C\u8A9E\u5165\u529B",    // CJK
        "\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u039A\u039F\u03A3 \u039F\u03A3\u039F\u03A3", // Greek, final
                                                                                           // sigma
        "\u0130stanbul \u0131",                         // dotted capital I, dotless i
        "\U0001F600 \U0001F44D\U0001F3FD",              // emoji, then one with a skin tone
        "\u2764\uFE0F x",                               // variation selector
        "\U0001F468\u200D\U0001F469\u200D\U0001F467",   // ZWJ sequence
        "\U0001F1F8\U0001F1EA\U0001F1E9",               // regional indicators
        "\u1100\u1161\u11A8 \uAC00\uAC01",              // Hangul jamo and syllables
        "\u0600\u0661 \u0928\u093F \u0915\u094D\u0937", // prepended mark, spacing mark, virama
        "a\r\nb\u00E9\r\n\u00C9\n\r",                   // CR LF beside text beyond ASCII
        "\u00AD\u200B\u200E\uFEFFx\u0007\u00E9",        // format and control characters
        "\u212A\u212B\u2126 \u1E9E \u01C5 \u2160", // Kelvin, Angstrom, Ohm, capital sharp s, titlecase, Roman
        "\U00010400\U00010428 \U0001E900",         // letters beyond the BMP with case
        "x\xC3(\xE2\x82 \xC3\xA9\xF0\x9F\x98",     // ill-formed bytes
    };
    for (const auto& text : texts) {
        EXPECT_EQ(Text::characterRanges(text), icuCharacterRanges(text)) << text;
        if (Text::isValidUtf8(text)) {
            EXPECT_EQ(Text::lowercased(text), icuLowercased(text)) << text;
        }
    }

    // Every scalar, in runs of neighbours and in a shuffled order, once among scalars that stand alone and
    // once among all others.
    std::u32string alone;
    std::u32string joining;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        const auto kind = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK);
        (kind == U_GCB_OTHER || kind == U_GCB_CONTROL ? alone : joining).push_back(c);
    }
    std::u32string shuffled = alone;
    std::mt19937 rng(11);
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    for (const std::u32string* scalars : {&alone, &shuffled, &joining}) {
        for (std::size_t start = 0; start < scalars->size(); start += 512) {
            const std::string text = utf8(scalars->substr(start, 512));
            ASSERT_EQ(Text::characterRanges(text), icuCharacterRanges(text))
                << "from U+" << std::hex << static_cast<int>((*scalars)[start]);
            ASSERT_EQ(Text::lowercased(text), icuLowercased(text))
                << "from U+" << std::hex << static_cast<int>((*scalars)[start]);
        }
    }
}

TEST(TextCharacters, ScalarsThatStandAlone) {
    for (const char32_t scalar : {U'a', U'\r', char32_t{0xE9}, char32_t{0x2FF}, char32_t{0x25B8},
                                  char32_t{0x65E5}, char32_t{0x1F600}, char32_t{0x200B}, char32_t{0xFFFD}}) {
        EXPECT_TRUE(Text::standsAlone(scalar)) << static_cast<std::uint32_t>(scalar);
    }
    // A combining and a spacing mark, the joiner, a variation selector, a skin tone, a prepended mark,
    // Hangul, a regional indicator, and values that are no scalars.
    for (const char32_t scalar : {char32_t{0x301}, char32_t{0x93F}, char32_t{0x200D}, char32_t{0xFE0F},
                                  char32_t{0x1F3FD}, char32_t{0x600}, char32_t{0x1100}, char32_t{0xAC00},
                                  char32_t{0x1F1E9}, char32_t{0xD800}, char32_t{0x110000}}) {
        EXPECT_FALSE(Text::standsAlone(scalar)) << static_cast<std::uint32_t>(scalar);
    }
}

TEST(TextCharacters, CharactersThatStandAlone) {
    for (const char* text :
         {"a", "i\u0307", "e\u0301\u0302", "\u0915\u093F", "\U0001F44D\U0001F3FD", "\u25B8"}) {
        EXPECT_TRUE(Text::isCharacterStandingAlone(text)) << text;
    }
    // Nothing, two characters, a mark alone, a joiner, Hangul jamo, a flag.
    for (const char* text : {"", "ab", "\u0301", "a\u200D", "\u1100\u1161", "\U0001F1E9\U0001F1EA"}) {
        EXPECT_FALSE(Text::isCharacterStandingAlone(text)) << text;
    }
}

TEST(TextCharacters, ByteOffsetsAndCharacterIndicesBothWays) {
    // a(0) e+acute(1..3) grinning face(4..7) b(8); nine bytes, four characters.
    const std::string text = "ae\xCC\x81\xF0\x9F\x98\x80"
                             "b";
    ASSERT_EQ(text.size(), 9u);
    const std::vector<std::pair<std::size_t, std::size_t>> offsetOfIndex = {{0, 0}, {1, 1}, {2, 4},
                                                                            {3, 8}, {4, 9}, {100, 9}};
    for (const auto& [index, offset] : offsetOfIndex) {
        EXPECT_EQ(Text::byteOffsetOfCharacter(text, index), offset) << index;
    }
    const std::vector<std::pair<std::size_t, std::size_t>> indexAtOffset = {
        {0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {7, 2}, {8, 3}, {9, 4}, {100, 4}};
    for (const auto& [offset, index] : indexAtOffset) {
        EXPECT_EQ(Text::characterIndexAtByteOffset(text, offset), index) << offset;
    }
    EXPECT_EQ(Text::byteOffsetOfCharacter("", 0), 0u);
    EXPECT_EQ(Text::characterIndexAtByteOffset("", 0), 0u);
    EXPECT_EQ(Text::byteOffsetOfCharacter("a\r\nb", 2), 3u);

    EXPECT_EQ(Text::prefixCharacters(text, 0), "");
    EXPECT_EQ(Text::prefixCharacters(text, 2), "ae\xCC\x81");
    EXPECT_EQ(Text::prefixCharacters(text, 10), text);
    EXPECT_EQ(Text::dropCharacters(text, 2), "\xF0\x9F\x98\x80"
                                             "b");
    EXPECT_EQ(Text::dropCharacters(text, 0), text);
    EXPECT_EQ(Text::dropCharacters(text, 10), "");
}

TEST(TextCharacters, IllFormedInputIsWalkedSafely) {
    const std::vector<std::string> inputs = {
        "\xFF",
        "a\xFF",
        "\xE2\x82",
        "\xC3\xA9\xE2\x82",
        "e\xCC",
        "\xF0\x9F\x98",
        "\xED\xA0\x80x",
        "\xCC\x81\xCC\x81",
        "\x80\x80\x80",
        "\xF0\x9F\x91\xA8\xE2\x80",
        "\xE2\x80\x8D\xFF\xF0\x9F\x91\xA9",
        std::string("a\0b\xC0", 4),
    };
    for (const auto& text : inputs) {
        // The ranges tile the text as given, without gaps or overlaps.
        const auto ranges = Text::characterRanges(text);
        std::size_t offset = 0;
        for (const auto& range : ranges) {
            EXPECT_EQ(range.offset, offset) << text;
            EXPECT_GT(range.length, 0u) << text;
            offset += range.length;
        }
        EXPECT_EQ(offset, text.size()) << text;
        EXPECT_EQ(Text::characterCount(text), ranges.size()) << text;
        EXPECT_EQ(Text::byteOffsetOfCharacter(text, ranges.size()), text.size()) << text;
        EXPECT_EQ(Text::characterIndexAtByteOffset(text, text.size()), ranges.size()) << text;

        // Functions that give text give well-formed text: the lossy decoding, split into characters.
        const auto pieces = Text::characters(text);
        EXPECT_EQ(Text::join(pieces, ""), Text::decodeUtf8Lossy(text)) << text;
        for (const auto& piece : pieces) {
            EXPECT_TRUE(Text::isValidUtf8(piece)) << text;
        }
        EXPECT_TRUE(Text::isValidUtf8(Text::prefixCharacters(text, 1)));
        EXPECT_TRUE(Text::isValidUtf8(Text::dropCharacters(text, 1)));
        EXPECT_TRUE(Text::isValidUtf8(Text::lowercased(text)));
        EXPECT_TRUE(Text::isValidUtf8(Text::nfc(text)));
        EXPECT_TRUE(Text::isValidUtf8(Text::removingWhitespace(text)));
        Text::isLetter(text);
        Text::isLowercase(text);
        Text::isUppercase(text);
        Text::hasPrefixCaseInsensitive(text, "a");
        Text::localizedCaseInsensitiveCompare(text, "a", "en_US");
    }
}

// --- Character classes ----------------------------------------------------------------------------------

struct ClassCase {
    std::string character;
    bool letter;
    bool number;
    bool whitespace;
    bool lowercase;
    bool uppercase;
    bool cased;
};

TEST(TextCharacterClasses, UnicodePropertiesOfWholeCharacters) {
    const std::vector<ClassCase> cases = {
        // {character, letter, number, whitespace, lowercase, uppercase, cased}
        {"a", true, false, false, true, false, true},
        {"A", true, false, false, false, true, true},
        {"\xC3\xA9", true, false, false, true, false, true},      // é, composed
        {"e\xCC\x81", true, false, false, true, false, true},     // é, decomposed
        {"E\xCC\x81", true, false, false, false, true, true},     // É, decomposed
        {"\xC7\x85", true, false, false, false, false, true},     // ǅ, title case
        {"\xE2\x85\xAB", true, true, false, false, true, true},   // Ⅻ, a letter-like number
        {"\xC3\x9F", true, false, false, true, false, true},      // ß
        {"\xC4\xB0", true, false, false, false, true, true},      // İ
        {"\xE4\xB8\x80", true, true, false, false, false, false}, // 一, also a numeral
        {"\xD8\xA8", true, false, false, false, false, false},    // Arabic letter, uncased
        {"5", false, true, false, false, false, false},
        {"\xC2\xBD", false, true, false, false, false, false},                  // ½
        {"\xD9\xA3", false, true, false, false, false, false},                  // Arabic-Indic three
        {"1\xEF\xB8\x8F\xE2\x83\xA3", false, true, false, false, false, false}, // keycap one: first scalar
        {" ", false, false, true, false, false, false},
        {"\n", false, false, true, false, false, false},
        {"\r\n", false, false, true, false, false, false},
        {"\xC2\xA0", false, false, true, false, false, false},
        {"\xF0\x9F\x98\x80", false, false, false, false, false, false},
        {"-", false, false, false, false, false, false},
        {"", false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text::isLetter(c.character), c.letter) << c.character;
        EXPECT_EQ(Text::isNumber(c.character), c.number) << c.character;
        EXPECT_EQ(Text::isWhitespace(c.character), c.whitespace) << c.character;
        EXPECT_EQ(Text::isLowercase(c.character), c.lowercase) << c.character;
        EXPECT_EQ(Text::isUppercase(c.character), c.uppercase) << c.character;
        EXPECT_EQ(Text::isCased(c.character), c.cased) << c.character;
    }
}

TEST(TextCharacterClasses, GeneralCategoriesOfScalars) {
    struct CategoryCase {
        char32_t scalar;
        bool controlOrFormat;
        bool alphanumeric;
        bool lowercaseLetter;
        bool decimalDigit;
    };
    const std::vector<CategoryCase> cases = {
        // {scalar, Cc/Cf, L/M/N, Ll, Nd}
        {U'a', false, true, true, false},       {U'Z', false, true, false, false},
        {U'7', false, true, false, true},       {U' ', false, false, false, false},
        {U'-', false, false, false, false},     {U'.', false, false, false, false},
        {0x0000, true, false, false, false},    {U'\t', true, false, false, false},
        {0x007F, true, false, false, false},  // delete
        {0x0085, true, false, false, false},  // next line, a control
        {0x00AD, true, false, false, false},  // soft hyphen
        {0x200B, true, false, false, false},  // zero width space
        {0x200E, true, false, false, false},  // left-to-right mark
        {0xFEFF, true, false, false, false},  // byte-order mark
        {0xE0001, true, false, false, false}, // language tag
        {0x00E9, false, true, true, false},   // é
        {0x00DF, false, true, true, false},   // ß
        {0x00AA, false, true, false, false},  // ª: a letter, but not a lower-case one
        {0x01C5, false, true, false, false},  // ǅ: title case
        {0x0301, false, true, false, false},  // combining acute accent
        {0x0903, false, true, false, false},  // Devanagari visarga, a spacing mark
        {0x4E00, false, true, false, false},  // 一
        {0x2167, false, true, false, false},  // Ⅷ, a letter number
        {0x0663, false, true, false, true},   // Arabic-Indic three
        {0xFF11, false, true, false, true},   // fullwidth one
        {0x00BD, false, true, false, false},  // ½
        {0x00B2, false, true, false, false},  // superscript two
        {0x2460, false, true, false, false},  // circled one
        {0x24D0, false, false, false, false}, // circled small a: a symbol
        {0x1F600, false, false, false, false},  {0x00A0, false, false, false, false}, // no-break space
        {0xE000, false, false, false, false},                                         // private use
        {0x0378, false, false, false, false},                                         // unassigned
        {0xD800, false, false, false, false}, // a surrogate is no scalar
        {0x110000, false, false, false, false},
    };
    for (const auto& c : cases) {
        const auto code = static_cast<unsigned>(c.scalar);
        EXPECT_EQ(Text::isControlOrFormat(c.scalar), c.controlOrFormat) << std::hex << code;
        EXPECT_EQ(Text::isAlphanumeric(c.scalar), c.alphanumeric) << std::hex << code;
        EXPECT_EQ(Text::isLowercaseLetter(c.scalar), c.lowercaseLetter) << std::hex << code;
        EXPECT_EQ(Text::isDecimalDigit(c.scalar), c.decimalDigit) << std::hex << code;
    }
}

TEST(TextCharacterClasses, WhitespaceInsideTextIsFoundAndRemovedByCharacter) {
    EXPECT_FALSE(Text::containsWhitespace(""));
    EXPECT_FALSE(Text::containsWhitespace("DarkMode"));
    EXPECT_FALSE(Text::containsWhitespace("caf\xC3\xA9"));
    EXPECT_TRUE(Text::containsWhitespace("Dark Mode"));
    EXPECT_TRUE(Text::containsWhitespace("a\nb"));
    EXPECT_TRUE(Text::containsWhitespace("\xC3\xA9\xE3\x80\x80x")); // ideographic space

    EXPECT_EQ(Text::removingWhitespace("Dark Mode"), "DarkMode");
    EXPECT_EQ(Text::removingWhitespace(" a\xC2\xA0"
                                       "b\tc\nd\r\n"),
              "abcd");
    EXPECT_EQ(Text::removingWhitespace("\xC3\xA9 \xC3\xA9"), "\xC3\xA9\xC3\xA9");
    // A space carrying a combining mark is one whitespace character: it goes as a whole.
    EXPECT_EQ(Text::removingWhitespace("a \xCC\x81x"), "ax");
    EXPECT_EQ(Text::removingWhitespace("\n\n"), "");
}

// --- Equivalence and case -------------------------------------------------------------------------------

TEST(TextEquivalence, NormalFormsAndCanonicalEquality) {
    EXPECT_EQ(Text::nfc("e\xCC\x81"), "\xC3\xA9");
    EXPECT_EQ(Text::nfd("\xC3\xA9"), "e\xCC\x81");
    EXPECT_EQ(Text::nfc("plain"), "plain");

    struct Pair {
        std::string a;
        std::string b;
        bool equal;
    };
    const std::vector<Pair> pairs = {
        {"\xC3\xA9", "e\xCC\x81", true},                  // é composed and decomposed
        {"\xE2\x84\xAB", "\xC3\x85", true},               // angstrom sign and Å
        {"a\xCC\x81\xCC\xA7", "a\xCC\xA7\xCC\x81", true}, // combining marks in either order
        {"e", "\xC3\xA9", false},
        {"abc", "abc", true},
        {"abc", "ABC", false},
        {"", "", true},
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(Text::canonicallyEqual(p.a, p.b), p.equal) << p.a << " / " << p.b;
        EXPECT_EQ(Text::canonicallyEqual(p.b, p.a), p.equal) << p.b << " / " << p.a;
    }
}

TEST(TextCase, RootLocaleMappings) {
    struct CaseCase {
        std::string text;
        std::string lower;
        std::string upper;
        std::string folded;
    };
    const std::vector<CaseCase> cases = {
        {"Notebook", "notebook", "NOTEBOOK", "notebook"},
        {"I", "i", "I", "i"},
        {"\xC4\xB0", "i\xCC\x87", "\xC4\xB0", "i\xCC\x87"}, // İ
        {"\xC4\xB1", "\xC4\xB1", "I", "\xC4\xB1"},          // dotless ı
        {"Stra\xC3\x9F"
         "e",
         "stra\xC3\x9F"
         "e",
         "STRASSE", "strasse"},
        // Final sigma takes its final form when lower-cased.
        {"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82",
         "\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x83"},
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text::lowercased(c.text), c.lower) << c.text;
        EXPECT_EQ(Text::uppercased(c.text), c.upper) << c.text;
        EXPECT_EQ(Text::caseFolded(c.text), c.folded) << c.text;
    }
}

TEST(TextCase, LowercaseOfOneScalarWhereNoNeighbourChangesIt) {
    const std::vector<std::pair<char32_t, std::optional<std::string>>> cases = {
        {U'A', "a"},
        {U'7', "7"},
        {0xC9, "\u00E9"},
        {0x212A, "k"},         // the Kelvin sign
        {0x2126, "\u03C9"},    // the Ohm sign
        {0x1E9E, "\u00DF"},    // capital sharp s
        {0x1C5, "\u01C6"},     // a title-case digraph
        {0x130, "i\u0307"},    // İ: two scalars
        {0x3A3, std::nullopt}, // Σ lowercases by its place in the word
        {0xD800, std::nullopt},
        {0x110000, std::nullopt},
    };
    for (const auto& [scalar, lower] : cases) {
        EXPECT_EQ(Text::lowercasedScalar(scalar), lower) << static_cast<std::uint32_t>(scalar);
    }
}

TEST(TextCase, LowercasingIgnoresATurkishDefaultLocale) {
    const icu::Locale previous = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    EXPECT_EQ(Text::lowercased("I"), "i");
    EXPECT_EQ(Text::lowercased("TITLE \xC3\x89"), "title \xC3\xA9");
    EXPECT_EQ(Text::uppercased("i"), "I");
    icu::Locale::setDefault(previous, status);
}

TEST(TextCase, CapitalizedWordsInALocale) {
    struct CapitalizeCase {
        std::string text;
        std::string locale;
        std::string capitalized;
    };
    const std::vector<CapitalizeCase> cases = {
        {"html export", "en_US", "Html Export"},
        {"HTML export", "en_US", "Html Export"},
        {"my backup tool", "de_DE", "My Backup Tool"},
        {"2fast 4you", "en_US", "2Fast 4You"}, // the first letter, not the first character
        {"don't stop", "en_US", "Don't Stop"},
        {"a.b c", "en_US", "A.b C"}, // only whitespace separates words
        {"  two  spaces ", "en_US", "  Two  Spaces "},
        {"a\tb\nc\xE3\x80\x80"
         "d",
         "en_US",
         "A\tB\nC\xE3\x80\x80"
         "D"},
        {"123", "en_US", "123"},
        {"", "en_US", ""},
        // The locale's own rules: Turkish dotted and dotless i, Dutch ij.
        {"istanbul", "tr_TR", "\xC4\xB0stanbul"},
        {"istanbul", "en_US", "Istanbul"},
        {"KIRMIZI", "tr", "K\xC4\xB1rm\xC4\xB1z\xC4\xB1"},
        {"KIRMIZI", "en", "Kirmizi"},
        {"ijsland", "nl_NL", "IJsland"},
        {"ijsland", "en_US", "Ijsland"},
        {"istanbul", "not a locale!", "Istanbul"},
        // Title case rather than upper case, and the rest in its lower-case forms.
        {"\xC7\x86"
         "emal",
         "en_US",
         "\xC7\x85"
         "emal"}, // ǆ gives ǅ
        {"\xC3\x9F"
         "a",
         "de_DE", "Ssa"},                                                               // ß
        {"e\xCC\x81LAN", "fr_FR", "E\xCC\x81lan"},                                      // decomposed é
        {"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "el", "\xCE\x9F\xCE\xB4\xCE\xBF\xCF\x82"}, // final sigma
        // Ill-formed bytes are read as U+FFFD.
        {"a\xFF"
         "B",
         "en_US",
         "A\xEF\xBF\xBD"
         "b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text::capitalized(c.text, c.locale), c.capitalized) << c.text << " in " << c.locale;
    }
}

TEST(TextCase, CaseInsensitiveEquality) {
    struct Pair {
        std::string a;
        std::string b;
        bool equal;
    };
    const std::vector<Pair> pairs = {
        {"Hello", "hELLO", true},
        {"stra\xC3\x9F"
         "e",
         "STRASSE", true},
        {"\xC3\xA9", "E\xCC\x81", true}, // é and decomposed É
        {"\xE2\x84\xAA", "k", true},     // kelvin sign
        {"a", "b", false},
        {"ab", "abc", false},
        {"\xC3\xA9", "e", false},
        {"", "", true},
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(Text::caseInsensitiveEqual(p.a, p.b), p.equal) << p.a << " / " << p.b;
        EXPECT_EQ(Text::caseInsensitiveEqual(p.b, p.a), p.equal) << p.b << " / " << p.a;
    }
}

TEST(TextCase, PrefixesAndSuffixesOnWholeCharacters) {
    struct AffixCase {
        std::string text;
        std::string affix;
        bool prefix;
        bool prefixIgnoringCase;
        bool suffix;
    };
    const std::vector<AffixCase> cases = {
        {"Notebook", "Note", true, true, false},
        {"Notebook", "note", false, true, false},
        {"Notebook", "", true, true, true},
        {"Notebook", "book", false, false, true},
        {"ab", "abc", false, false, false},
        {"e\xCC\x81tude", "\xC3\xA9", true, true, false}, // canonically equal first character
        {"\xC3\xA9tude", "e", false, false, true},        // e is only part of the first character
        {"\xC3\x89tude", "\xC3\xA9", false, true, false},
        {"caf\xC3\xA9", "e\xCC\x81", false, false, true},
        {"cafe\xCC\x81", "e", false, false, false}, // the last character is é, not e
        {"a\r\nb", "a\r", false, false, false},     // CR LF is one character
        {"\xE2\x84\xAA"
         "b",
         "K", true, true, false}, // kelvin sign is canonically K
        {"STRASSE", "stra\xC3\x9F", false, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text::hasPrefix(c.text, c.affix), c.prefix) << c.text << " / " << c.affix;
        EXPECT_EQ(Text::hasPrefixCaseInsensitive(c.text, c.affix), c.prefixIgnoringCase)
            << c.text << " / " << c.affix;
        EXPECT_EQ(Text::hasSuffix(c.text, c.affix), c.suffix) << c.text << " / " << c.affix;
    }
}

// --- Localized comparison -------------------------------------------------------------------------------

TEST(TextCollation, LocalizedCaseInsensitiveCompare) {
    struct CompareCase {
        std::string locale;
        std::string a;
        std::string b;
        int expected;
    };
    const std::vector<CompareCase> cases = {
        {"en_US", "\xC3\xA4", "z", -1}, // ä before z in English
        {"sv", "\xC3\xA4", "z", 1},     // and after it in Swedish
        {"en_US", "apple", "Apple", 0},
        {"en_US", "APPLE", "banana", -1},
        {"en_US", "Zebra", "apple", 1},
        {"en_US", "r\xC3\xA9sum\xC3\xA9", "resume", 1}, // accents still count
        {"en_US", "\xC3\xA9", "e\xCC\x81", 0},          // canonically equal
        {"en_US", "item 2", "item 10", 1},              // digits are compared as text, not as numbers
        {"de", "", "a", -1},
        {"xx_NOT_A_LOCALE", "a", "b", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text::localizedCaseInsensitiveCompare(c.a, c.b, c.locale), c.expected)
            << c.locale << ": " << c.a << " / " << c.b;
        EXPECT_EQ(Text::localizedCaseInsensitiveCompare(c.b, c.a, c.locale), -c.expected)
            << c.locale << ": " << c.b << " / " << c.a;
        EXPECT_EQ(Text::localizedCaseInsensitiveLess(c.a, c.b, c.locale), c.expected < 0);
    }
}

TEST(TextCollation, StableSortByNameKeepsOrderOfNamesEqualIgnoringCase) {
    const std::vector<std::string> names = {"zebra", "\xC3\x84pple", "Apple", "apple"};
    auto sorted = [&](const std::string& locale) {
        auto copy = names;
        std::stable_sort(copy.begin(), copy.end(), [&](const std::string& a, const std::string& b) {
            return Text::localizedCaseInsensitiveLess(a, b, locale);
        });
        return copy;
    };
    EXPECT_EQ(sorted("en_US"), (std::vector<std::string>{"Apple", "apple", "\xC3\x84pple", "zebra"}));
    EXPECT_EQ(sorted("sv"), (std::vector<std::string>{"Apple", "apple", "zebra", "\xC3\x84pple"}));
}

// --- Names, splitting, threads --------------------------------------------------------------------------

TEST(TextNames, UnicodeCharacterNames) {
    const std::vector<std::pair<char32_t, std::string>> cases = {
        {0x1F600, "GRINNING FACE"},
        {U'A', "LATIN CAPITAL LETTER A"},
        {0x2318, "PLACE OF INTEREST SIGN"},
        {0xAC00, "HANGUL SYLLABLE GA"},
        {0x4E00, "CJK UNIFIED IDEOGRAPH-4E00"},
        {0x0000, ""}, // controls have no name
        {0xD800, ""}, // a surrogate is no scalar
        {0x110000, ""},
    };
    for (const auto& [scalar, name] : cases) {
        EXPECT_EQ(Text::characterName(scalar), name) << static_cast<unsigned>(scalar);
    }
}

TEST(TextEmoji, EmojiPropertiesOfScalars) {
    struct EmojiCase {
        char32_t scalar;
        bool emoji;
        bool modifier;
        bool presentation;
    };
    const std::vector<EmojiCase> cases = {
        // {scalar, Emoji, Emoji_Modifier, Emoji_Presentation}
        {0x1F600, true, false, true},  // grinning face
        {0x2764, true, false, false},  // heavy black heart: text by default, needs the selector
        {0x00A9, true, false, false},  // copyright sign
        {U'#', true, false, false},    // keycap base
        {U'7', true, false, false},    // keycap base
        {0x1F3FB, true, true, true},   // light skin tone
        {0x1F1E6, true, false, true},  // regional indicator A
        {U'a', false, false, false},   // a plain letter
        {0x2318, false, false, false}, // place of interest sign
        {0xFE0F, false, false, false}, // the presentation selector itself
        {0xD83D, false, false, false}, // a surrogate is no scalar
        {0x110000, false, false, false},
    };
    for (const auto& c : cases) {
        const auto code = static_cast<unsigned>(c.scalar);
        EXPECT_EQ(Text::isEmoji(c.scalar), c.emoji) << std::hex << code;
        EXPECT_EQ(Text::isEmojiModifier(c.scalar), c.modifier) << std::hex << code;
        EXPECT_EQ(Text::hasEmojiPresentation(c.scalar), c.presentation) << std::hex << code;
    }
}

TEST(TextSplitting, SplitKeepsEmptyPiecesAndJoinReverses) {
    struct SplitCase {
        std::string text;
        std::string separator;
        std::vector<std::string> pieces;
    };
    const std::vector<SplitCase> cases = {
        {"a,b,,c", ",", {"a", "b", "", "c"}}, {"", ",", {""}},      {",", ",", {"", ""}},
        {"a::b::", "::", {"a", "b", ""}},     {"abc", "", {"abc"}}, {"no separator", ";", {"no separator"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text::split(c.text, c.separator), c.pieces) << c.text;
        if (!c.separator.empty()) {
            EXPECT_EQ(Text::join(c.pieces, c.separator), c.text) << c.text;
        }
    }
    EXPECT_EQ(Text::join({}, ", "), "");
    EXPECT_EQ(Text::join({"docs", "mail"}, ", "), "docs, mail");
}

TEST(TextThreads, ConcurrentCallersGetTheSameAnswers) {
    const std::string text = "Caf\xC3\xA9 \xF0\x9F\x87\xB8\xF0\x9F\x87\xAA e\xCC\x81";
    const auto expectedCharacters = Text::characters(text);
    const auto expectedLower = Text::lowercased(text);
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                if (Text::characters(text) != expectedCharacters || Text::lowercased(text) != expectedLower ||
                    Text::localizedCaseInsensitiveCompare("\xC3\xA4", "z", t % 2 == 0 ? "sv" : "en_US") !=
                        (t % 2 == 0 ? 1 : -1)) {
                    ++failures[static_cast<std::size_t>(t)];
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

} // namespace
} // namespace velto
