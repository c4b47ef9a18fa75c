#include "Commands/RunningApps.hpp"

#include "Base/Text.hpp"
#include "Commands/Feedback.hpp"
#include "Platform/Platform.hpp"

#include <algorithm>
#include <string>

namespace velto::RunningApps {

namespace {

std::vector<RunningApp> running() {
    auto& workspace = platform().workspace();
    const int ownProcess = workspace.currentProcessIdentifier();
    std::vector<RunningApp> apps;
    for (const auto& app : workspace.runningApplications()) {
        if (app && app->activationPolicy == ActivationPolicy::regular &&
            app->processIdentifier != ownProcess) {
            apps.push_back(app);
        }
    }
    const std::string locale = platform().locale().localeIdentifier();
    std::stable_sort(apps.begin(), apps.end(), [&](const RunningApp& a, const RunningApp& b) {
        return Text::localizedCaseInsensitiveLess(a->localizedName, b->localizedName, locale);
    });
    return apps;
}

std::string identity(const RunningApplication& app) {
    if (app.bundleIdentifier) {
        return *app.bundleIdentifier;
    }
    return "pid:" + std::to_string(app.processIdentifier);
}

LaunchItem::Icon iconOrFallback(const RunningApplication& app) {
    if (app.bundlePath) {
        return LaunchItem::Icon::file(*app.bundlePath);
    }
    return LaunchItem::Icon::symbol("xmark.circle");
}

LaunchItem quit(const RunningApp& app, const std::string& name) {
    return LaunchItem{"quit:" + identity(*app),
                      "Quit " + name,
                      std::string("Asks the app to quit, so it can prompt to save"),
                      LaunchItem::Kind::command,
                      iconOrFallback(*app),
                      {"quit", "close", "exit"},
                      std::string("Running"),
                      false,
                      std::nullopt,
                      [app] { platform().workspace().terminate(app); }};
}

LaunchItem forceQuit(const RunningApp& app, const std::string& name) {
    return LaunchItem{"forcequit:" + identity(*app),
                      "Force Quit " + name,
                      std::string("Kills it immediately — unsaved changes are lost"),
                      LaunchItem::Kind::command,
                      iconOrFallback(*app),
                      {"force", "kill", "unresponsive", "hung", "frozen"},
                      std::string("Running"),
                      false,
                      std::nullopt,
                      [app, name] {
                          Feedback::confirm("Force Quit " + name + "?",
                                            name +
                                                " will quit immediately. Any unsaved changes will be lost.",
                                            "Force Quit", [app](bool confirmed) {
                                                // The handle, never a fresh look-up by process identifier:
                                                // the alert may have stood open while the app ended and
                                                // its identifier went to another process.
                                                if (confirmed) {
                                                    platform().workspace().forceTerminate(app);
                                                }
                                            });
                      }};
}

} // namespace

std::vector<LaunchItem> items() {
    std::vector<LaunchItem> list;
    for (const auto& app : running()) {
        if (app->localizedName.empty()) {
            continue;
        }
        list.push_back(quit(app, app->localizedName));
        list.push_back(forceQuit(app, app->localizedName));
    }
    return list;
}

} // namespace velto::RunningApps
