#pragma once
// Application bundles: a ".app" folder's Contents/Info.plist, binary or XML, and the localized strings of
// its Contents/Resources/<language>.lproj/InfoPlist.strings; and the desktop's application entries
// (".desktop" files in the applications folders of the data folders), presented as bundles with the keys the
// index reads. Stateless; any thread; owned by the platform.

#include "Platform/Bundles.hpp"
#include "Platform/Linux/DesktopEntry.hpp"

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

    // For a ".desktop" path, the entry as a bundle: CFBundleName (its name for the preferred languages),
    // CFBundleIdentifier (the desktop-file id without ".desktop"), LSBackgroundOnly (true when the entry is
    // not to be shown: NoDisplay, Hidden, or a TryExec program that is not there) and VeltoIconName (its
    // Icon). None when the file is no readable application entry.
    std::optional<PropertyDictionary> infoDictionary(const std::string& bundlePath) const override;
    // A ".app" folder's: the modification time and size of its Contents/Info.plist (links followed), none
    // when that is no regular file. None for a desktop entry, whose dictionary also depends on the programs
    // installed (TryExec) and on the preferred languages.
    std::optional<Stamp> infoDictionaryStamp(const std::string& bundlePath) const override;
    // The strings file of the first language folder, in localizationFolders order, that holds a readable
    // one; none when no folder does.
    std::optional<PropertyDictionary> localizedInfoDictionary(const std::string& bundlePath) const override;
    // Files larger than any property list the program reads (64 MiB) are refused unread.
    std::optional<PropertyValue> readPropertyList(const std::string& path) const override;
    // The desktop entries of $XDG_DATA_HOME/applications, then of <each of $XDG_DATA_DIRS>/applications,
    // each folder with its subfolders one level down. An entry hides every later one with the same
    // desktop-file id (its path below "applications/" with "/" made "-"), so the user's own copy wins.
    std::vector<std::string> platformApplicationPaths() const override;
    std::vector<std::string> platformApplicationFolders() const override { return applicationFolders(); }
    // Of those entries, the desktop's settings panels: GNOME's and KDE's panel entries, and entries in the
    // Settings category that sit in no main category of applications besides System (which settings tools
    // share). Entries marked Hidden, or whose TryExec program is missing, are not panels either.
    std::vector<std::string> platformSettingsPanelPaths() const override;
    // Whether a read entry is one of those panels.
    static bool isSettingsPanel(const DesktopEntry& entry);

    // The applications folders looked in, in order: $XDG_DATA_HOME (else ~/.local/share), then each of
    // $XDG_DATA_DIRS (else /usr/local/share:/usr/share), each with "/applications"; relative entries, which
    // the environment must not use, are passed over.
    static std::vector<std::string> applicationFolders();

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
    std::vector<std::string> currentPreferredLanguages() const;
    std::optional<PropertyDictionary> desktopEntryDictionary(const std::string& path) const;

    PreferredLanguages preferredLanguages_;
};

} // namespace velto
