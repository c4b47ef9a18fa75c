#pragma once
// One user script as the header at the top of its file describes it: what the launcher shows for it and how
// it runs it. Users write the header by hand, as comment lines of the form
//
//     # velto.name: Hello
//     # velto.keyword: hello
//
// so reading it never fails: malformed lines are ignored and missing keys take their defaults.
// A plain value; parse runs on the scan's background runner, match and launcherIcon on the main thread. All
// three are pure.

#include "Model/LaunchItem.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

struct ScriptCommand {
    // Whether the script takes the text typed after its keyword as its one argument.
    enum class Argument { none, optional, required };

    // The stored form of the header's "argument" key; none for any other text.
    static std::optional<Argument> argumentFromRawValue(std::string_view raw);
    static const char* rawValue(Argument argument);

    // The script file, as the folder listing gave it (an absolute path).
    std::string url;
    // From the "name" key, else derived from the file name; empty only when the file name yields nothing.
    std::string name;
    // Lower-cased; never contains a space.
    std::optional<std::string> keyword;
    // From the "description" key, as written.
    std::optional<std::string> detail;
    // From the "icon" key, as written.
    std::optional<std::string> icon;
    Argument argument = Argument::none;
    // Whether the user is asked before the script runs.
    bool confirm = false;

    bool operator==(const ScriptCommand&) const = default;

    // The file name (the last path component of url, extension included).
    std::string fileName() const;

    // Reads a header (the start of the file, decoded) into a command for the file at url. The header ends
    // at the first line that is not blank, not a "#!" line and not a "#" comment; nothing after it is read.
    static ScriptCommand parse(std::string_view header, const std::string& url);

    struct Match;
    // The command whose keyword the query starts with, longest keyword first, and the text typed after
    // the keyword and a space. Of two commands with equal keywords the one listed first wins.
    static std::optional<Match> match(std::string_view query, const std::vector<ScriptCommand>& commands);

    // "terminal.fill" without an icon; the icon as a symbol name when it is made only of lower-case
    // letters, digits and dots; otherwise the icon drawn as text (an emoji, say).
    LaunchItem::Icon launcherIcon() const;

    // The name a script without a "name" key gets: the file name without its last extension, dashes and
    // underscores as spaces, every word capitalised ("my_backup-tool.sh" is "My Backup Tool").
    static std::string derivedName(std::string_view fileName);

    // Splits text at every line break (LF, CR, CR LF as one, VT, FF, NEL, LS, PS), dropping empty lines.
    // The header reader and the run report's excerpt share it.
    static std::vector<std::string> splitLines(std::string_view text);
};

// A command found for a query, and the text typed after its keyword.
struct ScriptCommand::Match {
    ScriptCommand command;
    std::string argument; // empty when the query is the keyword alone
    bool operator==(const Match&) const = default;
};

} // namespace velto
