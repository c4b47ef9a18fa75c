// From a key event in the launcher's search field to the rows painted again, on Qt's offscreen platform
// with a 3,000-application catalogue: "system settings" typed one character at a time (each keystroke a
// key event, the query's refresh and a paint of the whole view), and Down Arrow stepped through 60 rows,
// each step painted. Reports the median and the 99th percentile of a keystroke and the slowest step.

#include "RealisticTitles.hpp"

#include "App/VeltoController.hpp"
#include "Index/ItemSourceTesting.hpp"
#include "Platform/Sim/SimPlatform.hpp"
#include "Support/ScriptFailureLog.hpp"
#include "UI/LauncherView.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace velto::bench {
namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "bench_launcher_keystroke";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

struct World {
    SimPlatform sim;
    std::unique_ptr<VeltoController> controller;
    ScriptFailureLog failures;
    std::unique_ptr<LauncherView> view;

    explicit World(int maximumResults) {
        application();
        sim.userDefaults().set("maximumResults", std::int64_t{maximumResults});
        controller = std::make_unique<VeltoController>();
        Random random(7);
        std::vector<LaunchItem> apps;
        for (int i = 0; i < 3000; ++i) {
            auto name = appName(random);
            apps.push_back(makeItem("app:/usr/share/applications/" + name + std::to_string(i) + ".desktop",
                                    name, LaunchItem::Kind::application));
        }
        ItemSourceTesting::setItems(controller->indexer(), std::move(apps));
        view = std::make_unique<LauncherView>(*controller, failures);
        view->show();
        QApplication::processEvents();
    }

    void press(Qt::Key key, const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(view->searchField(), &event);
        benchmark::DoNotOptimize(view->grab());
    }
};

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(fraction * double(values.size())))];
}

double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_KeystrokeToRepaintedRows(benchmark::State& state) {
    World world(8);
    const QString text = QStringLiteral("system settings");
    std::vector<double> keystrokes;
    for (auto _ : state) {
        for (QChar c : text) {
            auto start = std::chrono::steady_clock::now();
            world.press(Qt::Key(c.toUpper().unicode()), QString(c));
            keystrokes.push_back(since(start));
        }
        world.controller->setQuery("");
    }
    state.counters["median_ms"] = percentile(keystrokes, 0.5);
    state.counters["p99_ms"] = percentile(keystrokes, 0.99);
}

void BM_ScrollingSixtyRows(benchmark::State& state) {
    World world(60);
    world.controller->setQuery("a");
    std::vector<double> frames;
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) {
            auto start = std::chrono::steady_clock::now();
            world.press(Qt::Key_Down);
            frames.push_back(since(start));
        }
    }
    state.counters["rows"] = double(world.controller->results().get().size());
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["max_ms"] = percentile(frames, 1.0);
}

BENCHMARK(BM_KeystrokeToRepaintedRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollingSixtyRows)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velto::bench
