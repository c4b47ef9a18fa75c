#pragma once
// Real bundles on the simulated platform's real file system: folders with a Contents/Info.plist written as
// XML text or as a binary property list, and a bundle reader that reads them with the property-list coder.

#include "Platform/Bundles.hpp"
#include "Platform/Linux/PropertyListCoding.hpp"
#include "Platform/Platform.hpp"

#include <plist/plist.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velto::testing {

// Reads <bundle>/Contents/Info.plist, binary or XML; none when it is missing or no dictionary.
class PlistFileBundles final : public Bundles {
public:
    std::optional<PropertyDictionary> infoDictionary(const std::string& bundlePath) const override {
        auto value = readPropertyList(bundlePath + "/Contents/Info.plist");
        if (!value || !value->asDictionary()) {
            return std::nullopt;
        }
        return *value->asDictionary();
    }
    // Localized strings are scripted on the simulated platform's bundles where a test needs them.
    std::optional<PropertyDictionary> localizedInfoDictionary(const std::string&) const override {
        return std::nullopt;
    }
    std::optional<PropertyValue> readPropertyList(const std::string& path) const override {
        auto bytes = platform().fileSystem().readFile(path);
        return bytes ? PropertyListCoding::decode(*bytes) : std::nullopt;
    }
    std::vector<std::string> platformApplicationPaths() const override { return {}; }
    std::vector<std::string> platformApplicationFolders() const override { return {}; }
};

// An XML property list of one dictionary; each value is its XML element as written ("<true/>",
// "<string>Mail</string>", "<integer>1</integer>").
inline std::string xmlPlist(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                       "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, element] : entries) {
        text += "\t<key>" + key + "</key>\n\t" + element + "\n";
    }
    return text + "</dict>\n</plist>\n";
}

inline std::string xmlString(const std::string& s) {
    return "<string>" + s + "</string>";
}

namespace detail {
inline plist_t toNode(const PropertyValue& value) {
    if (auto b = value.asBool()) {
        return plist_new_bool(*b ? 1 : 0);
    }
    if (auto i = value.asInteger()) {
        return plist_new_uint(static_cast<std::uint64_t>(*i));
    }
    if (value.isReal()) {
        return plist_new_real(*value.asReal());
    }
    if (auto* s = value.asString()) {
        return plist_new_string(s->c_str());
    }
    if (auto* d = value.asDictionary()) {
        plist_t dict = plist_new_dict();
        for (const auto& [key, member] : *d) {
            plist_dict_set_item(dict, key.c_str(), toNode(member));
        }
        return dict;
    }
    plist_t array = plist_new_array();
    if (auto* a = value.asArray()) {
        for (const auto& member : *a) {
            plist_array_append_item(array, toNode(member));
        }
    }
    return array;
}
} // namespace detail

// The binary form of a dictionary, written by the property-list library itself.
inline std::string binaryPlist(const PropertyDictionary& dictionary) {
    plist_t root = detail::toNode(PropertyValue(dictionary));
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    std::string result(bytes, length);
    plist_to_bin_free(bytes);
    plist_free(root);
    return result;
}

// Makes the bundle folder and, when plist is given, its Contents/Info.plist.
inline void makeBundle(const std::string& path, const std::optional<std::string>& plist) {
    auto& fs = platform().fileSystem();
    fs.createDirectories(path + "/Contents");
    if (plist) {
        fs.writeFileAtomically(path + "/Contents/Info.plist", *plist);
    }
}

inline void makeSymlink(const std::string& target, const std::string& link) {
    std::filesystem::create_symlink(target, link);
}

} // namespace velto::testing
