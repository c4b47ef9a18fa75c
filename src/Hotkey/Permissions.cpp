#include "Hotkey/Permissions.hpp"

#include "Base/Url.hpp"
#include "Platform/Platform.hpp"
#include "Support/Shell.hpp"
#include "Support/VeltoLog.hpp"

#include <array>
#include <memory>

#include <fmt/format.h>

namespace velto::Permissions {

namespace {

constexpr std::array<SettingsPane, 2> panes{SettingsPane::accessibility, SettingsPane::inputMonitoring};

// The privacy services the reset removes the program from, in order.
constexpr std::array<const char*, 2> resetServices{"Accessibility", "ListenEvent"};

struct ResetRun {
    std::string bundleIdentifier;
    std::function<void(bool)> completion;
    bool accessibilityReset = false;
};

void resetNext(std::shared_ptr<ResetRun> run, std::size_t index) {
    if (index == resetServices.size()) {
        VeltoLog::hotkey().log(
            fmt::format("Permissions reset (Accessibility reset = {})", run->accessibilityReset ? 1 : 0));
        if (run->completion) {
            run->completion(run->accessibilityReset);
        }
        return;
    }
    const std::string service = resetServices[index];
    Shell::run(resetTool, {"reset", service, run->bundleIdentifier},
               [run, index, service](Shell::Result result) {
                   if (result.status != 0) {
                       VeltoLog::hotkey().error(
                           fmt::format("tccutil reset {} failed with status {}", service, result.status));
                   } else if (index == 0) {
                       run->accessibilityReset = true;
                   }
                   resetNext(run, index + 1);
               });
}

} // namespace

std::string rawValue(SettingsPane pane) {
    switch (pane) {
    case SettingsPane::accessibility:
        return "Privacy_Accessibility";
    case SettingsPane::inputMonitoring:
        return "Privacy_ListenEvent";
    }
    return "Privacy_Accessibility";
}

std::optional<SettingsPane> settingsPaneFromRawValue(std::string_view text) {
    for (auto pane : panes) {
        if (rawValue(pane) == text) {
            return pane;
        }
    }
    return std::nullopt;
}

std::string settingsURL(SettingsPane pane) {
    return "x-apple.systempreferences:com.apple.preference.security?" + rawValue(pane);
}

std::string paneName(SettingsPane pane) {
    return pane == SettingsPane::accessibility ? "Accessibility" : "Input Monitoring";
}

bool hasPrivacySettings() {
    return platform().workspace().applicationPath(settingsApplicationIdentifier).has_value();
}

bool isGranted(SettingsPane pane) {
    auto& p = platform();
    if (pane == SettingsPane::accessibility) {
        return p.accessibility().isProcessTrusted();
    }
    return p.inputMonitoring().access() == InputMonitoringAccess::granted;
}

void openSettings(SettingsPane pane) {
    if (!hasPrivacySettings()) {
        AlertRequest notice;
        notice.title = grantInstructionTitle;
        notice.message = grantInstruction;
        notice.style = AlertStyle::informational;
        notice.buttons = {"OK"};
        platform().alerts().runModal(notice, [](int) {});
        return;
    }
    auto url = settingsURL(pane);
    if (!Url::parse(url)) {
        return;
    }
    platform().workspace().openURL(url);
}

void requestAccess(SettingsPane pane, const std::function<void(SettingsPane)>& showDragCard) {
    auto& p = platform();
    if (pane == SettingsPane::accessibility) {
        p.accessibility().requestTrust();
    } else {
        p.inputMonitoring().requestAccess();
    }
    openSettings(pane);
    // Without a privacy list there is nothing to drag the program into.
    if (showDragCard && hasPrivacySettings()) {
        showDragCard(pane);
    }
}

bool canReset() {
    return platform().application().bundleIdentifier().has_value() &&
           platform().fileSystem().attributes(resetTool).isExecutable;
}

void reset(std::function<void(bool)> completion) {
    auto identifier = platform().application().bundleIdentifier();
    if (!identifier) {
        if (completion) {
            platform().executor().post([completion = std::move(completion)] { completion(false); });
        }
        return;
    }
    resetNext(std::make_shared<ResetRun>(ResetRun{*identifier, std::move(completion)}), 0);
}

} // namespace velto::Permissions
