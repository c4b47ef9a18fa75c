#pragma once
// What the Sources pane shows and does: the extra folders searched for applications, the rescan and the
// application count, the switches of the item sources with the counts some of them hold, the scripts folder
// with its example script, and forgetting what the launcher learned. Changes of the folders are followed by
// applySettings, the switches, the rescans and the forgetting by refresh. Holds no state of its own: every
// text is read anew from the settings and the sources.
//
// Main thread only; borrows the controller, which outlives it. The rescans it starts finish with a refresh
// of the controller even when the pane has gone meanwhile.

#include "App/VeltoController.hpp"
#include "Base/Observable.hpp"
#include "Model/VeltoSettings.hpp"
#include "Settings/PaneFollowUp.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velto {

class SourcesPaneModel final {
public:
    using Switch = VeltoSettings::Setting<bool> VeltoSettings::*;

    // One source's switch: its setting, its title and its description line, fixed or a count.
    struct Source {
        Switch setting;
        const char* title;
        const char* description;                                  // null where the line is a count
        std::string (SourcesPaneModel::*count)() const = nullptr; // the count otherwise
    };
    // A switch as shown now.
    struct Toggle {
        std::string title;
        std::string description;
        bool isOn = false;
        bool operator==(const Toggle&) const = default;
    };
    struct Folder {
        std::string path;
        std::string displayPath;
        bool operator==(const Folder&) const = default;
    };
    struct Status {
        bool isScanning = false;
        std::string text;
        bool operator==(const Status&) const = default;
    };

    static constexpr const char* applicationsHeader = "Applications";
    static constexpr const char* applicationsFooter =
        "~/.local/share/applications and the system application folders are always searched.";
    static constexpr const char* addFolderTitle = "Add Folder\u2026";
    static constexpr const char* addFolderPrompt = "Add";
    static constexpr const char* addFolderMessage = "Choose folders to search for applications.";
    static constexpr const char* rescanTitle = "Rescan";
    static constexpr const char* scanningText = "Scanning\u2026";
    static constexpr const char* sourcesHeader = "Sources";
    static constexpr const char* sourcesFooter =
        "A source that's off disappears from results but keeps its "
        "learned order, so turning it back on picks up where it left "
        "off.";
    static constexpr const char* loadingText = "Loading\u2026";
    static constexpr const char* scriptsHeader = "Scripts";
    static constexpr const char* openScriptsFolderTitle = "Open Scripts Folder";
    static constexpr const char* addExampleScriptTitle = "Add Example Script";
    static constexpr const char* scriptsFooter =
        "Executable files in the scripts folder become commands. Optional \u201c# velto.\u201d comments in a "
        "script's header set its name, keyword, icon, description, argument (none, optional or required) and "
        "confirm. Typing the keyword, a space, then text passes the text as the script's first argument. "
        "What "
        "the script prints arrives as a notification when it finishes; a failure also marks the menu bar "
        "icon "
        "and shows in the launcher until dismissed, so Do Not Disturb can't hide it.";
    static constexpr const char* learnedOrderHeader = "Learned Order";
    static constexpr const char* forgetTitle = "Forget Learned Order";
    static constexpr const char* learnedOrderExplanation =
        "Velto learns which result you pick for each search, so repeated searches land on the same thing.";

    // The example script's file name in the scripts folder, and its text: a script in the scripts' header
    // format that greets its argument. Run by bash, which every Debian system has.
    static constexpr const char* exampleScriptName = "hello-velto";
    static constexpr const char* exampleScript =
        "#!/bin/bash\n"
        "# velto.name: Hello Velto\n"
        "# velto.keyword: hello\n"
        "# velto.icon: \U0001F44B\n"
        "# velto.description: Says hello, or echoes what you pass it\n"
        "# velto.argument: optional\n"
        "\n"
        "# Any executable file in this folder becomes a Velto command. The\n"
        "# `velto.` comments above are all optional \u2014 without them, the file\n"
        "# name becomes the command's name. Typing the keyword, a space, then\n"
        "# text passes the text as $1. Whatever the script prints comes back\n"
        "# as a notification when it finishes. Add `# velto.confirm: true`\n"
        "# to be asked before it runs.\n"
        "\n"
        "if [[ -n \"$1\" ]]; then\n"
        "    echo \"Hello, $1!\"\n"
        "else\n"
        "    echo \"Hello from Velto!\"\n"
        "fi\n";
    static constexpr std::uint32_t exampleScriptPermissions = 0755;

    explicit SourcesPaneModel(VeltoController& controller);
    SourcesPaneModel(VeltoController& controller, PaneFollowUp followUp);

    // --- Applications ---------------------------------------------------------------------------------
    // The extra folders in stored order, each with the text its row shows.
    std::vector<Folder> folders() const;
    // A path with the home folder written as "~", on whole components only.
    static std::string displayPath(const std::string& path);
    // Drops every entry of this path in one write, then applies the settings.
    void removeFolder(const std::string& path);
    // Appends, in the given order, the chosen folders whose path is not listed yet, in one write, then
    // applies the settings; answers whether any was new. Nothing new: no write, no re-index.
    bool addFolders(const std::vector<std::string>& chosen);
    // Rescans the applications (the searched folders stay as they are), then refreshes.
    void rescan();
    // "Scanning…" during an application scan, else the number of applications found.
    Status applicationStatus() const;

    // --- Sources and scripts --------------------------------------------------------------------------
    // The six source switches of the Sources section, in the order shown.
    static const std::array<Source, 6>& sources();
    // The switch of the user scripts, in the Scripts section.
    static const Source& scriptsSource();
    Toggle toggle(const Source& source) const;
    // Writes the switch, then refreshes.
    void setIncluded(Switch setting, bool on);

    std::string shortcutsCountDescription() const;
    std::string panesCountDescription() const;
    std::string scriptsCountDescription() const;

    // Creates the scripts folder when missing (a failure is ignored) and opens it in the file manager.
    void openScriptsFolder();
    // Writes the example script when nothing is at its path (each step's failure ignored), shows it in the
    // file manager, then rescans the scripts and refreshes. Whatever is already there is left untouched.
    void addExampleScript();
    static std::string exampleScriptPath();

    // --- Learned order --------------------------------------------------------------------------------
    // Empties the usage store and the query history at once, without asking, then refreshes.
    void forgetLearnedOrder();

    // Told of every change of what the pane shows: the folders, the switches, the scans and the counts.
    [[nodiscard]] Subscription observe(std::function<void()> changed);

private:
    VeltoController& controller_;
    VeltoSettings& settings_;
    PaneFollowUp followUp_;
};

} // namespace velto
