#pragma once
// A desktop entry file, as far as the program reads one: the "[Desktop Entry]" group of an application
// entry (its name in each language, whether it is shown, what it runs and its icon), the splitting of its
// command line into a program and arguments, and the finding of that program. Nothing here ever goes
// through a shell. A value type with stateless helpers; any thread.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

struct DesktopEntry {
    std::string name;
    // Name[<locale>] values by their locale (any ".ENCODING" part dropped), e.g. "de_DE", "sr@latin".
    std::map<std::string, std::string> localizedNames;
    bool noDisplay = false;
    bool hidden = false;
    std::optional<std::string> exec; // with the string escapes undone, still to be split
    std::optional<std::string> tryExec;
    std::optional<std::string> icon;
    std::optional<std::string> startupWMClass; // the WM_CLASS its windows carry, when it says
    std::vector<std::string> mimeTypes;        // MimeType, in order
    std::vector<std::string> categories;       // Categories, in order
    // A panel of the desktop's settings rather than an application of its own: GNOME's
    // X-GNOME-Settings-Panel, or a KDE settings module (X-KDE-ServiceTypes or X-KDE-ParentApp naming one).
    bool isSettingsPanel = false;

    // The entry in these bytes; none when they are not UTF-8, hold no "[Desktop Entry]" group (or two),
    // have a line there that is neither a comment nor a key, are no application (Type=Application) or have
    // no Name. Later groups are not read.
    static std::optional<DesktopEntry> parse(std::string_view bytes);

    // The items of a list value ("a;b;c;", escapes undone, empty items dropped).
    static std::vector<std::string> splitList(std::string_view value);

    // The name for a POSIX locale ("lang_COUNTRY.ENCODING@MODIFIER", each part but the language optional):
    // the first of lang_COUNTRY@MODIFIER, lang_COUNTRY, lang@MODIFIER and lang that has a name, else Name.
    std::string localizedName(std::string_view locale) const;
    // The same for a list of language tags ("de-AT", "sr-Latn-RS"), most preferred first: the first tag
    // with a name of its own wins, else Name.
    std::string localizedName(const std::vector<std::string>& languageTags) const;
    // A language tag in the POSIX form the entries use: "de-AT" → "de_AT", "sr-Latn" → "sr@latin". A
    // value already in that form passes through. Empty when the tag has no language.
    static std::string posixLocale(std::string_view languageTag);

    // The program and its arguments of an Exec value (string escapes already undone): arguments separated
    // by spaces, double-quoted ones with \" \` \$ \\ escaped; the file, URL, icon, name and location codes
    // (%f %F %u %U %i %c %k) and the deprecated ones removed, "%%" a "%". An argument that was nothing but
    // removed codes goes. None for an open quote, a trailing backslash, an unknown or lone "%", or no
    // program.
    // With a target (a file or URL to open), the first %f, %F, %u or %U outside quotes is that target, and
    // it is appended as the last argument when there is none.
    static std::optional<std::vector<std::string>> splitExec(std::string_view exec,
                                                             const std::string* target = nullptr);

    // Where a program named in an entry is: an absolute path when it is an executable regular file, a bare
    // name in the first absolute directory of searchPath (":"-separated) holding an executable regular file
    // of that name. None for anything else, a relative path with a "/" included. The program never runs.
    static std::optional<std::string> findProgram(const std::string& program, std::string_view searchPath);
};

} // namespace velto
