#pragma once
// What the controller's tests share: a launcher panel factory that records what it made, application
// bundles on the simulated platform's real file system, and the ids of the rows listed.

#include "App/VeltoController.hpp"
#include "FakeLauncherPanel.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velto {

// Makes fake launcher panels for a controller and keeps the last one with the two actions it was given.
struct PanelRecorder {
    FakeLauncherPanel* panel = nullptr;
    int made = 0;
    std::function<void()> resignKey;
    std::function<void(const PanelPlacement&)> placementChanged;

    void install(Neighbours& neighbours) {
        neighbours.makeLauncherPanel = [this](VeltoController&, std::function<void()> onResignKey,
                                              std::function<void(const PanelPlacement&)> onPlacementChanged) {
            ++made;
            resignKey = std::move(onResignKey);
            placementChanged = std::move(onPlacementChanged);
            auto fake = std::make_unique<FakeLauncherPanel>();
            panel = fake.get();
            return std::unique_ptr<LauncherPanel>(std::move(fake));
        };
    }
};

// An application bundle "<folder>/<name>.app" with its information dictionary; answers its path.
inline std::string addApplicationBundle(SimPlatform& sim, const std::string& folder,
                                        const std::string& name) {
    auto path = folder + "/" + name + ".app";
    std::filesystem::create_directories(path + "/Contents");
    sim.bundles().setInfoDictionary(
        path, PropertyDictionary{{"CFBundleName", name}, {"CFBundleIdentifier", "com.example." + name}});
    return path;
}

inline std::vector<std::string> resultIds(const VeltoController& controller) {
    std::vector<std::string> list;
    for (const auto& row : controller.results().get()) {
        list.push_back(row.id());
    }
    return list;
}

} // namespace velto
