#include "Platform/Linux/LinuxBundles.hpp"

#include "Platform/Linux/LinuxTestSupport.hpp"
#include "Platform/Linux/PropertyListCoding.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include <plist/plist.h>

namespace velto {
namespace {

using test::TemporaryFolder;

// The binary form, made with the library directly: the program itself never writes one.
std::string binaryPlist() {
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "CFBundleIdentifier", plist_new_string("com.example.Tool"));
    plist_dict_set_item(root, "LSUIElement", plist_new_bool(1));
    plist_dict_set_item(root, "Count", plist_new_uint(42));
    plist_dict_set_item(root, "Archived", plist_new_uid(7)); // no type of ours: left out
    plist_t list = plist_new_array();
    plist_array_append_item(list, plist_new_real(1.5));
    plist_array_append_item(list, plist_new_uid(3));
    plist_array_append_item(list, plist_new_date(100, 250000));
    plist_dict_set_item(root, "List", list);
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    std::string data(bytes, length);
    plist_to_bin_free(bytes);
    plist_free(root);
    return data;
}

TEST(LinuxBundlesInfo, XmlAndBinaryInformationDictionaries) {
    TemporaryFolder folder;
    LinuxBundles bundles;
    std::filesystem::create_directories(folder / "Xml.app/Contents");
    std::filesystem::create_directories(folder / "Binary.app/Contents");
    auto xml = PropertyListCoding::encodeXML(
        PropertyDictionary{{"CFBundleName", "Xml"}, {"LSBackgroundOnly", false}});
    ASSERT_TRUE(xml);
    test::writeFile(folder / "Xml.app/Contents/Info.plist", *xml);
    test::writeFile(folder / "Binary.app/Contents/Info.plist", binaryPlist());

    EXPECT_EQ(bundles.infoDictionary(folder / "Xml.app"),
              (PropertyDictionary{{"CFBundleName", "Xml"}, {"LSBackgroundOnly", false}}));
    EXPECT_EQ(bundles.infoDictionary(folder / "Xml.app/"),
              (PropertyDictionary{{"CFBundleName", "Xml"}, {"LSBackgroundOnly", false}}));

    auto binary = bundles.infoDictionary(folder / "Binary.app");
    ASSERT_TRUE(binary);
    const PropertyDictionary expected = {
        {"CFBundleIdentifier", "com.example.Tool"},
        {"LSUIElement", true},
        {"Count", 42},
        {"List", PropertyArray{1.5, PropertyDate{978307200.0 + 100.25}}},
    };
    EXPECT_EQ(*binary, expected);
}

TEST(LinuxBundlesInfo, WhatIsNoInformationDictionaryAnswersNone) {
    TemporaryFolder folder;
    LinuxBundles bundles;
    std::filesystem::create_directories(folder / "Broken.app/Contents");
    std::filesystem::create_directories(folder / "Array.app/Contents");
    std::filesystem::create_directories(folder / "Empty.app/Contents");
    test::writeFile(folder / "Broken.app/Contents/Info.plist", "<plist><dict><key>a</key>");
    auto array = PropertyListCoding::encodeXML(PropertyArray{"not", "a", "dictionary"});
    ASSERT_TRUE(array);
    test::writeFile(folder / "Array.app/Contents/Info.plist", *array);
    for (const std::string bundle : {"Broken.app", "Array.app", "Empty.app", "Missing.app"}) {
        EXPECT_FALSE(bundles.infoDictionary(folder / bundle)) << bundle;
    }
    EXPECT_FALSE(bundles.infoDictionary(""));
    // Any property list is still readable as one.
    EXPECT_EQ(bundles.readPropertyList(folder / "Array.app/Contents/Info.plist"),
              PropertyValue(PropertyArray{"not", "a", "dictionary"}));
    EXPECT_FALSE(bundles.readPropertyList(folder / "Broken.app/Contents/Info.plist"));
    EXPECT_TRUE(bundles.platformApplicationPaths().empty());
}

} // namespace
} // namespace velto
