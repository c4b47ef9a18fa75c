#pragma once
// The privacy permissions the key listener needs, and the way to their settings panes.

#include <string>

namespace velto::Permissions {

enum class SettingsPane { accessibility, inputMonitoring };

// The pane's anchor in the privacy settings: "Privacy_Accessibility", "Privacy_ListenEvent".
std::string rawValue(SettingsPane pane);
// The settings address of the pane.
std::string settingsURL(SettingsPane pane);
// Opens the pane with the workspace.
void openSettings(SettingsPane pane);

} // namespace velto::Permissions
