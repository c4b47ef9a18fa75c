#pragma once
// Application bundles and their information dictionaries. Any thread (reads run on the userInitiated runner).

#include "Base/PropertyValue.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velto {

class Bundles {
public:
    virtual ~Bundles() = default;
    // The information dictionary of the bundle at this path (a ".app" folder's Contents/Info.plist, binary
    // or XML; on Linux also a desktop entry, presented with the same keys); none when unreadable.
    virtual std::optional<PropertyDictionary> infoDictionary(const std::string& bundlePath) const = 0;
    // The state of the one file an information dictionary is read from: while it is unchanged, so is the
    // dictionary, and a scan may keep what it made of it before.
    struct Stamp {
        std::chrono::system_clock::time_point modified{};
        std::uint64_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    // None when there is no such file, or the dictionary depends on more than its bytes: it is then read
    // on every scan.
    virtual std::optional<Stamp> infoDictionaryStamp(const std::string&) const { return std::nullopt; }
    // The localized strings of the bundle's information dictionary in the language that suits the user best
    // (its InfoPlist.strings); only the keys that are localized. None when the bundle has no readable one.
    virtual std::optional<PropertyDictionary>
    localizedInfoDictionary(const std::string& bundlePath) const = 0;
    // Property-list file contents (binary or XML); none when it is no property list.
    virtual std::optional<PropertyValue> readPropertyList(const std::string& path) const = 0;
    // Further places the platform keeps applications that are not bundles (desktop entries on Linux).
    virtual std::vector<std::string> platformApplicationPaths() const = 0;
    // The folders those are found in, watched so that an application installed or removed there is noticed.
    virtual std::vector<std::string> platformApplicationFolders() const = 0;
    // The desktop's own settings panels where the platform keeps them as entries of their own (desktop
    // entries on Linux); none elsewhere.
    virtual std::vector<std::string> platformSettingsPanelPaths() const { return {}; }
};

} // namespace velto
