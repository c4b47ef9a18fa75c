// End to end, per keystroke: VeltoController::refresh on the simulated platform with a realistic catalogue
// (600 applications, 1,200 menu items, the system commands, 150 settings panes, 40 scripts, 20 aliases,
// running applications and audio outputs) while "system settings" and ":thumbs" are typed one character at
// a time. Reports the median and the 99th percentile of a keystroke.

#include "RealisticTitles.hpp"

#include "App/VeltoController.hpp"
#include "Index/ItemSourceTesting.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace velto::bench {
namespace {

struct World {
    SimPlatform sim;
    std::unique_ptr<VeltoController> controller;

    World() {
        Random random(11);
        for (int i = 0; i < 12; ++i) {
            auto app =
                sim.workspace().makeApp(1000 + i, "com.example.app" + std::to_string(i), appName(random));
            sim.workspace().addRunning(app);
        }
        for (std::uint32_t i = 1; i <= 4; ++i) {
            SimAudioDevices::Device device;
            device.info = {i, "uid-" + std::to_string(i), "Speakers " + std::to_string(i), 0, true};
            sim.audioDevices().deviceList.push_back(device);
        }
        sim.audioDevices().defaultOutput = 1;

        VeltoController::Components components;
        components.menuBar = std::make_unique<MenuBarIndex>(menuItemsOf(random, 1200));
        controller = std::make_unique<VeltoController>(std::move(components));
        auto& settings = controller->settings();
        settings.includesSettingsPanes.set(true);
        settings.includesAudioOutputs.set(true);
        settings.includesRunningApps.set(true);

        std::vector<LaunchItem> apps;
        for (int i = 0; i < 600; ++i) {
            auto name = appName(random);
            apps.push_back(makeItem("app:/Applications/" + name + std::to_string(i) + ".app", name,
                                    LaunchItem::Kind::application));
        }
        ItemSourceTesting::setItems(controller->indexer(), std::move(apps));
        ItemSourceTesting::setItems(controller->panes(), settingsPaneItems(random, 150));
        ItemSourceTesting::setItems(controller->scripts(), scriptItems(random, 40));
        std::vector<URLAlias> aliases;
        for (int i = 0; i < 20; ++i) {
            aliases.emplace_back("alias" + std::to_string(i), "example" + std::to_string(i) + ".com/x");
        }
        settings.urlAliases.set(std::move(aliases));
        // A few weeks of picks.
        for (int i = 0; i < 200; ++i) {
            const auto& items = controller->indexer().items().get();
            controller->usage().record(items[random.below(items.size())].id, appName(random).substr(0, 2));
        }
    }
};

void typeOneCharacterAtATime(benchmark::State& state, const std::string& text) {
    World world;
    auto& controller = *world.controller;
    std::vector<double> keystrokes;
    for (auto _ : state) {
        for (std::size_t length = 1; length <= text.size(); ++length) {
            auto start = std::chrono::steady_clock::now();
            controller.setQuery(text.substr(0, length));
            benchmark::DoNotOptimize(controller.results().get().data());
            keystrokes.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        controller.setQuery("");
    }
    std::sort(keystrokes.begin(), keystrokes.end());
    auto at = [&](double fraction) {
        return keystrokes.empty()
                   ? 0.0
                   : keystrokes[std::min(keystrokes.size() - 1,
                                         static_cast<std::size_t>(fraction * keystrokes.size()))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
}

void BM_TypeSystemSettings(benchmark::State& state) {
    typeOneCharacterAtATime(state, "system settings");
}
void BM_TypeGlyphQuery(benchmark::State& state) {
    typeOneCharacterAtATime(state, ":thumbs");
}

BENCHMARK(BM_TypeSystemSettings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeGlyphQuery)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velto::bench
