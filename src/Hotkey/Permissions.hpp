#pragma once
// The privacy permissions the key listener needs: Accessibility (to post and act on keys) and Input
// Monitoring (to listen to them). Names their privacy panes, opens them, asks the system for a permission
// and removes the program's own entries from both privacy lists so that stale grants can be given again.
// Where the desktop has no privacy settings, opening a pane tells the user what to run instead. Keeps no
// state. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velto::Permissions {

enum class SettingsPane { accessibility, inputMonitoring };

// The pane's anchor in the privacy settings: "Privacy_Accessibility", "Privacy_ListenEvent".
std::string rawValue(SettingsPane pane);
// The pane whose anchor is exactly this text; none for any other.
std::optional<SettingsPane> settingsPaneFromRawValue(std::string_view text);
// The settings address of the pane.
std::string settingsURL(SettingsPane pane);
// The permission's own name, as the privacy list is titled: "Accessibility", "Input Monitoring".
std::string paneName(SettingsPane pane);

// The settings application that holds the privacy lists.
inline constexpr const char* settingsApplicationIdentifier = "com.apple.systempreferences";
// The tool that removes a program's privacy grants.
inline constexpr const char* resetTool = "/usr/bin/tccutil";

// Whether the desktop has privacy lists a program is added to: the settings application that shows them is
// installed. Without one the permissions follow from the user's groups.
bool hasPrivacySettings();
// What the user does where there are no privacy lists: the title and the text of the notice that says it.
inline constexpr const char* grantInstructionTitle = "Add yourself to the input group";
inline constexpr const char* grantInstruction =
    "Velto reads the keyboard through the input devices. In a terminal, run “sudo usermod -aG input $USER”, "
    "then log out and back in, and Velto starts listening.";

// Whether the permission is granted now, by the checks the key listener uses.
bool isGranted(SettingsPane pane);

// Opens the pane in the privacy settings; where there are none, shows what to run instead.
void openSettings(SettingsPane pane);
// Asks the system for the permission, opens its pane and, where there is a privacy list to drag the program
// into, shows the drag card (showDragCard, when given). Every step runs also when it is granted already.
void requestAccess(SettingsPane pane, const std::function<void(SettingsPane)>& showDragCard);

// Whether the grants can be reset here: the program has an identifier and the reset tool is installed.
bool canReset();
// Removes the program from the Accessibility list and then the Input Monitoring list; completion gets
// whether the Accessibility entry was removed, on the main thread.
void reset(std::function<void(bool)> completion);

} // namespace velto::Permissions
