#include "Hotkey/Permissions.hpp"

#include "Base/Url.hpp"
#include "Platform/Platform.hpp"

namespace velto::Permissions {

std::string rawValue(SettingsPane pane) {
    switch (pane) {
    case SettingsPane::accessibility:
        return "Privacy_Accessibility";
    case SettingsPane::inputMonitoring:
        return "Privacy_ListenEvent";
    }
    return "Privacy_Accessibility";
}

std::string settingsURL(SettingsPane pane) {
    return "x-apple.systempreferences:com.apple.preference.security?" + rawValue(pane);
}

void openSettings(SettingsPane pane) {
    auto url = settingsURL(pane);
    if (!Url::parse(url)) {
        return;
    }
    platform().workspace().openURL(url);
}

} // namespace velto::Permissions
