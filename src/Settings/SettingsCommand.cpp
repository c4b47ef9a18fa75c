#include "Settings/SettingsCommand.hpp"

#include "Platform/KeyEvents.hpp"
#include "Platform/Platform.hpp"
#include "Settings/ShortcutRecorderModel.hpp"

namespace velto {

SettingsCommand::SettingsCommand(std::function<void()> openSettings)
    : openSettings_(std::move(openSettings)) {
    monitor_ = platform().localEventMonitors().addKeyDownMonitor([this](const LocalKeyEvent& event) {
        if (!matches(event) || ShortcutRecorderModel::isAnyRecording()) {
            return false;
        }
        if (openSettings_) {
            openSettings_();
        }
        return true;
    });
}

bool SettingsCommand::matches(const LocalKeyEvent& event) {
    return event.keyCode == commaKeyCode &&
           (event.modifierFlags & ModifierFlag::combinationMask) == ModifierFlag::control;
}

} // namespace velto
