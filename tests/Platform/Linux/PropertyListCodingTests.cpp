#include "Platform/Linux/PropertyListCoding.hpp"

#include "CommaDecimalLocale.hpp"
#include "Platform/Linux/BinaryPropertyList.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace velto {
namespace {

using test::BinaryList;

TEST(PropertyListCodingBinary, ReadsSharedObjectsAndSkipsTypesItHasNoneFor) {
    BinaryList list;
    const auto name = list.ascii("Name");
    const auto value = list.ascii("shared");
    const auto uid = list.add(std::string("\x80\x07", 2));
    const auto many = list.array({value, value, uid, value});
    const auto key = list.ascii("Many");
    const auto top = list.dictionary({name, key}, {value, many});
    EXPECT_EQ(PropertyListCoding::decode(list.build(top)),
              PropertyValue(PropertyDictionary{{"Name", "shared"},
                                               {"Many", PropertyArray{"shared", "shared", "shared"}}}));
}

TEST(PropertyListCodingBinary, HostileGraphsAreRefused) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    // The key holds U+0000 (the library this replaced asserted on it and took the process down); shared
    // expansion; nesting that would overflow the stack.
    cases.push_back({"NUL in a key", test::binaryListWithNulKey()});
    cases.push_back({"shared expansion", test::binaryListThatExpands()});
    cases.push_back({"deep nesting", test::binaryListNestedTooDeep()});
    {
        // Wide instead of deep: one array of 60000 references to another of 60000.
        BinaryList list;
        const auto leaf = list.integer(1);
        const auto inner = list.array(std::vector<std::size_t>(60000, leaf));
        cases.push_back({"wide expansion", list.build(list.array(std::vector<std::size_t>(60000, inner)))});
    }
    {
        BinaryList list;
        const auto self = list.array({0});
        cases.push_back({"cycle", list.build(self)});
    }
    {
        BinaryList list;
        cases.push_back({"reference past the end", list.build(list.array({7}))});
    }
    {
        BinaryList list;
        // A string claiming far more bytes than the file has.
        cases.push_back({"length past the end", list.build(list.add(BinaryList::marker(0x50, 1u << 30)))});
    }
    {
        BinaryList list;
        const auto key = list.integer(1);
        cases.push_back({"key that is no text", list.build(list.dictionary({key}, {key}))});
    }
    for (const auto& c : cases) {
        EXPECT_FALSE(PropertyListCoding::decode(c.bytes)) << c.what;
    }
}

TEST(PropertyListCodingBinary, NestingUpToTheLimitReads) {
    BinaryList list;
    const int depth = PropertyListCoding::maximumDepth;
    for (int i = 0; i < depth; ++i) {
        list.array({static_cast<std::size_t>(i + 1)});
    }
    list.integer(7);
    auto value = PropertyListCoding::decode(list.build(0));
    ASSERT_TRUE(value);
    const PropertyValue* inner = &*value;
    for (int i = 0; i < depth; ++i) {
        ASSERT_TRUE(inner->isArray());
        inner = &inner->asArray()->front();
    }
    EXPECT_EQ(*inner, PropertyValue(7));

    BinaryList deeper;
    for (int i = 0; i <= depth; ++i) {
        deeper.array({static_cast<std::size_t>(i + 1)});
    }
    deeper.integer(7);
    EXPECT_FALSE(PropertyListCoding::decode(deeper.build(0)));
}

std::string xmlList(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>\n";
}

TEST(PropertyListCodingXml, HostileDocumentsAreRefused) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) {
        deep += "<array>";
    }
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"deep nesting", xmlList(deep)},
        {"entity expansion",
         "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
         "\"&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;\">]><plist><string>&c;&c;&c;&c;</string></plist>"},
        {"NUL by reference", xmlList("<dict><key>a&#0;b</key><true/></dict>")},
        {"key without value", xmlList("<dict><key>a</key></dict>")},
        {"value without key", xmlList("<dict><string>x</string></dict>")},
        {"two values", xmlList("<string>a</string><string>b</string>")},
        {"unknown element", xmlList("<dict><key>a</key><script/></dict>")},
        {"element in a text", xmlList("<string>a<true/></string>")},
        {"bad integer", xmlList("<integer>12abc</integer>")},
        {"bad date", xmlList("<date>2024-02-30T00:00:00Z</date>")},
        {"bad data", xmlList("<data>@@@@</data>")},
        {"cut short", "<plist><dict><key>a</key>"},
    };
    for (const auto& [what, bytes] : cases) {
        EXPECT_FALSE(PropertyListCoding::decode(bytes)) << what;
    }
}

TEST(PropertyListCodingXml, ReadsWhatOtherWritersWrite) {
    const std::string document = xmlList(R"(
        <dict>
            <key>hex</key><integer>0x1F</integer>
            <key>unsigned</key><integer>18446744073709551615</integer>
            <key>negative</key><integer> -42 </integer>
            <key>real</key><real>+12.5</real>
            <key>infinite</key><real>-infinity</real>
            <key>exponent</key><real>1E3</real>
            <key>date</key><date>2001-01-01T00:00:30Z</date>
            <key>data</key><data>
                AAEC
                /w==
            </data>
            <key>escaped</key><string>&lt;&amp;&#x263A;</string>
            <key>empty</key><string/>
            <key>bell</key><string>a)"
                                         "\x07"
                                         R"(b</string>
        </dict>)");
    const auto value = PropertyListCoding::decode(document);
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, PropertyValue(PropertyDictionary{
                          {"hex", 31},
                          {"unsigned", std::int64_t{-1}},
                          {"negative", -42},
                          {"real", 12.5},
                          {"infinite", -std::numeric_limits<double>::infinity()},
                          {"exponent", 1000.0},
                          {"date", PropertyDate{978307230.0}},
                          {"data", PropertyData{{0x00, 0x01, 0x02, 0xff}}},
                          {"escaped", "<&\xE2\x98\xBA"},
                          {"empty", ""},
                          {"bell", "a\x07"
                                   "b"}, // a control character XML has no place for, as others write it
                      }));
}

TEST(PropertyListCodingWriting, WhatIsWrittenReadsBackExactly) {
    const PropertyValue value = PropertyDictionary{
        {"carriage\rreturn", "a\rb\r\nc"},
        {"markup", "</string>&amp;<"},
        {"far future", PropertyDate{32503680000.0}}, // 3000-01-01, past the old writer's 2069
        {"long ago", PropertyDate{-11644473600.0}},  // 1601-01-01
        {"reals", PropertyArray{12.5, -0.25, 1e300, 5e-324, std::numeric_limits<double>::infinity()}},
        {"integers", PropertyArray{std::numeric_limits<std::int64_t>::min(), std::int64_t{0}}},
        {"deep", PropertyArray{PropertyArray{PropertyArray{PropertyDictionary{}}}}},
    };
    const auto xml = PropertyListCoding::encodeXML(value);
    ASSERT_TRUE(xml);
    EXPECT_EQ(PropertyListCoding::decode(*xml), value);
}

TEST(PropertyListCodingWriting, TextsXmlCannotCarryAreRefusedNotCutShort) {
    const std::vector<std::pair<const char*, PropertyValue>> unencodable = {
        {"NUL in a text", std::string("before\0after", 12)},
        {"NUL in a key", PropertyDictionary{{std::string("k\0", 2), 1}}},
        {"control character", "bell\x07"},
        {"invalid UTF-8", "\xff\xfe"},
        {"noncharacter", "\xEF\xBF\xBF"},
        {"nested", PropertyArray{PropertyDictionary{{"a", std::string("\0", 1)}}}},
    };
    for (const auto& [what, value] : unencodable) {
        EXPECT_FALSE(PropertyListCoding::isEncodable(value)) << what;
        EXPECT_FALSE(PropertyListCoding::encodeXML(value)) << what;
    }
    PropertyValue tooDeep = 1;
    for (int i = 0; i <= PropertyListCoding::maximumDepth; ++i) {
        tooDeep = PropertyArray{tooDeep};
    }
    EXPECT_FALSE(PropertyListCoding::encodeXML(tooDeep));
}

TEST(PropertyListCodingWriting, NumbersAreTheSameUnderACommaDecimalLocale) {
    test::CommaDecimalLocale locale;
    if (!locale.isActive()) {
        GTEST_SKIP()
            << "no comma-decimal locale: install the \"locales\" package (localedef and its sources)";
    }
    const auto xml = PropertyListCoding::encodeXML(PropertyArray{12.5, -0.001});
    ASSERT_TRUE(xml);
    EXPECT_NE(xml->find("<real>12.5</real>"), std::string::npos) << *xml;
    EXPECT_EQ(PropertyListCoding::decode(*xml), PropertyValue(PropertyArray{12.5, -0.001}));
    EXPECT_EQ(PropertyListCoding::decode(xmlList("<real>1.25e1</real>")), PropertyValue(12.5));
}

} // namespace
} // namespace velto
