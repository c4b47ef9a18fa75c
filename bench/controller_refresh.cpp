// End to end, per keystroke: VeltoController::refresh on the simulated platform with a realistic catalogue
// (600 applications, 1,200 menu items, the system commands, 150 settings panes, 40 scripts, 20 aliases,
// running applications and audio outputs) while "system settings" and ":thumbs" are typed one character at
// a time. Reports the median, the 99th percentile and the slowest keystroke. The sized runs grow the
// applications (and the menu items, up to 1,200) to catalogues of 1,000 to 30,000 items, and time the first
// keystroke after the applications were listed anew by a rescan.

#include "RealisticTitles.hpp"

#include "App/VeltoController.hpp"
#include "Index/ItemSourceTesting.hpp"
#include "Platform/Sim/SimPlatform.hpp"
#include "Search/SearchEngine.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace velto::bench {
namespace {

// Beside the applications and menu items: 150 panes, 40 scripts, 20 aliases, 24 running-application items,
// 4 outputs, the system commands and the program's own.
constexpr int fixedItems = 280;

std::vector<LaunchItem> applications(Random& random, int count, const std::string& tag = {}) {
    std::vector<LaunchItem> apps;
    for (int i = 0; i < count; ++i) {
        auto name = appName(random);
        apps.push_back(makeItem("app:/Applications/" + tag + name + std::to_string(i) + ".app", name,
                                LaunchItem::Kind::application));
    }
    return apps;
}

struct World {
    SimPlatform sim;
    std::unique_ptr<VeltoController> controller;
    Random random{11};
    int applicationCount = 600;

    // size 0: the realistic catalogue of 2,060 items.
    explicit World(int size = 0) {
        const int menuItems = size == 0 ? 1200 : std::min(1200, size / 3);
        if (size != 0) {
            applicationCount = std::max(0, size - menuItems - fixedItems);
        }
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
        components.menuBar = std::make_unique<MenuBarIndex>(menuItemsOf(random, menuItems));
        controller = std::make_unique<VeltoController>(std::move(components));
        auto& settings = controller->settings();
        settings.includesSettingsPanes.set(true);
        settings.includesAudioOutputs.set(true);
        settings.includesRunningApps.set(true);

        ItemSourceTesting::setItems(controller->indexer(), applications(random, applicationCount));
        ItemSourceTesting::setItems(controller->panes(), settingsPaneItems(random, 150));
        ItemSourceTesting::setItems(controller->scripts(), scriptItems(random, 40));
        std::vector<URLAlias> aliases;
        for (int i = 0; i < 20; ++i) {
            aliases.emplace_back("alias" + std::to_string(i), "example" + std::to_string(i) + ".com/x");
        }
        settings.urlAliases.set(std::move(aliases));
        // The catalogue is first made when the sources deliver, long before the first keystroke.
        controller->refresh();
        // A few weeks of picks.
        for (int i = 0; i < 200; ++i) {
            const auto& items = controller->indexer().items().get();
            controller->usage().record(items[random.below(items.size())].id, appName(random).substr(0, 2));
        }
    }
};

struct Keystrokes {
    std::vector<double> micros;

    template <class Key> void time(Key key) {
        auto start = std::chrono::steady_clock::now();
        key();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }

    void report(benchmark::State& state, const std::string& prefix = {}) {
        std::sort(micros.begin(), micros.end());
        auto at = [&](double fraction) {
            return micros.empty() ? 0.0
                                  : micros[std::min(micros.size() - 1,
                                                    static_cast<std::size_t>(fraction * micros.size()))];
        };
        state.counters[prefix + "p50_us"] = at(0.5);
        state.counters[prefix + "p99_us"] = at(0.99);
        state.counters[prefix + "max_us"] = micros.empty() ? 0.0 : micros.back();
    }
};

void typeOneCharacterAtATime(benchmark::State& state, World& world, const std::string& text) {
    auto& controller = *world.controller;
    Keystrokes keystrokes;
    for (auto _ : state) {
        for (std::size_t length = 1; length <= text.size(); ++length) {
            keystrokes.time([&] {
                controller.setQuery(text.substr(0, length));
                benchmark::DoNotOptimize(controller.results().get().data());
            });
        }
        controller.setQuery("");
    }
    keystrokes.report(state);
    state.counters["items"] = static_cast<double>(controller.catalogue().size());
}

void BM_TypeSystemSettings(benchmark::State& state) {
    World world;
    typeOneCharacterAtATime(state, world, "system settings");
}
void BM_TypeGlyphQuery(benchmark::State& state) {
    World world;
    typeOneCharacterAtATime(state, world, ":thumbs");
}
void BM_TypeSystemSettingsSized(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    typeOneCharacterAtATime(state, world, "system settings");
}

// A rescan lists the applications anew (new items, some new titles), then one character is typed.
void BM_FirstKeystrokeAfterRescan(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    auto& controller = *world.controller;
    controller.setQuery("s");
    Keystrokes keystrokes;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        controller.setQuery("");
        // As the scan delivers them: prepared on its runner.
        auto apps = applications(world.random, world.applicationCount, std::to_string(++round % 2));
        SearchEngine::PreparedCatalogue prepared(apps);
        ItemSourceTesting::setItems(controller.indexer(), std::move(apps), std::move(prepared));
        state.ResumeTiming();
        keystrokes.time([&] {
            controller.setQuery("s");
            benchmark::DoNotOptimize(controller.results().get().data());
        });
    }
    keystrokes.report(state);
}

BENCHMARK(BM_TypeSystemSettings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeGlyphQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeSystemSettingsSized)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstKeystrokeAfterRescan)->Arg(10000)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velto::bench
