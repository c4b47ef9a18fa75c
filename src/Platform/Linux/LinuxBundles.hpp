#pragma once
// Application bundles: a ".app" folder's Contents/Info.plist, binary or XML, and the localized strings of
// its Contents/Resources/<language>.lproj/InfoPlist.strings. Desktop entries are not presented yet, so there
// are no further application paths. Stateless; any thread; owned by the platform.

#include "Platform/Bundles.hpp"

#include <functional>
#include <string>
#include <vector>

namespace velto {

class LinuxBundles final : public Bundles {
public:
    // The user's preferred languages (language tags such as "de-DE", most preferred first). Without one
    // given, the installed platform's locale is asked on every call; without a platform there are none.
    using PreferredLanguages = std::function<std::vector<std::string>()>;
    explicit LinuxBundles(PreferredLanguages preferredLanguages = {});

    std::optional<PropertyDictionary> infoDictionary(const std::string& bundlePath) const override;
    // The strings file of the first language folder, in localizationFolders order, that holds a readable
    // one; none when no folder does.
    std::optional<PropertyDictionary> localizedInfoDictionary(const std::string& bundlePath) const override;
    // Files larger than any property list the program reads (64 MiB) are refused unread.
    std::optional<PropertyValue> readPropertyList(const std::string& path) const override;
    std::vector<std::string> platformApplicationPaths() const override { return {}; }

    // The names of the language folders (without ".lproj") looked in, in order: each preferred language from
    // its full tag down to its language alone, written with "-" and with "_" (and the old English name a
    // folder of that language may carry), then English, then "Base". A tag with anything but letters,
    // digits, "-" and "_" is passed over, so no tag can lead out of the bundle.
    static std::vector<std::string> localizationFolders(const std::vector<std::string>& preferredLanguages);

    // A strings file's dictionary: a property list (binary or XML) whose root is a dictionary, or the text
    // form of lines such as
    //
    //     /* The name under the icon */
    //     "CFBundleDisplayName" = "Rechner";
    //
    // in UTF-8 or, with its byte-order mark, UTF-16. None when the bytes are neither.
    static std::optional<PropertyDictionary> decodeStrings(const std::string& bytes);

private:
    PreferredLanguages preferredLanguages_;
};

} // namespace velto
