// Running a Shortcut, with the Shortcuts source that lists them.

#include "Commands/SystemActions.hpp"

#include "Index/ShortcutsIndex.hpp"
#include "Support/Shell.hpp"

namespace velto::SystemActions {

void runShortcut(const std::string& nameOrIdentifier) {
    // A shortcut listed without an identifier is run by its name, which the user chose: one that starts
    // with "-" would be read as an option of the tool, so the end of the options is marked first. Names
    // and identifiers that start otherwise go as the single argument they always were.
    std::vector<std::string> arguments{"run"};
    if (!nameOrIdentifier.empty() && nameOrIdentifier.front() == '-') {
        arguments.push_back("--");
    }
    arguments.push_back(nameOrIdentifier);
    // A shortcut may run for as long as it likes (it can wait for the user); nothing waits for it, and its
    // status and output are of no interest.
    Shell::run(ShortcutsIndex::toolPath, arguments, {});
}

} // namespace velto::SystemActions
