// From VeltoController::show to the launcher panel's first frame painted, on Qt's offscreen platform, with a
// realistic catalogue of 3,000 items (2,000 applications, 800 menu items, 150 settings panes, 50 scripts)
// on the simulated platform and the real Qt panel window. Reports the median and the 99th percentile.

#include "Percentiles.hpp"
#include "RealisticTitles.hpp"

#include "App/VeltoController.hpp"
#include "Index/ItemSourceTesting.hpp"
#include "Launcher/LauncherPanelController.hpp"
#include "Platform/Linux/QtPanelWindow.hpp"
#include "Platform/Linux/QtPanelWindows.hpp"
#include "Platform/Sim/SimPlatform.hpp"
#include "UI/VeltoApp.hpp"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace velto::bench {
namespace {

QApplication& offscreenApplication() {
    static int argc = 1;
    static char name[] = "bench_launcher_show";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

struct World {
    SimPlatform sim;
    QtPanelWindows realPanels;
    std::unique_ptr<VeltoController> controller;

    World() {
        offscreenApplication();
        sim.panelWindows().real = &realPanels;
        // The simulated screens are Qt's, so that the panel lands where the offscreen platform draws.
        QRect geometry = QGuiApplication::primaryScreen()->geometry();
        Screen screen;
        screen.identifier = 1;
        screen.frame = Rect{{0, 0}, {double(geometry.width()), double(geometry.height())}};
        screen.visibleFrame = screen.frame;
        sim.screens().screenList = {screen};
        sim.screens().mouse = {screen.frame.midX(), screen.frame.midY()};

        Random random(7);
        VeltoController::Components components;
        components.menuBar = std::make_unique<MenuBarIndex>(menuItemsOf(random, 800));
        controller = std::make_unique<VeltoController>(std::move(components), VeltoApp::windows());
        controller->settings().includesSettingsPanes.set(true);
        std::vector<LaunchItem> apps;
        for (int i = 0; i < 2000; ++i) {
            auto title = appName(random);
            apps.push_back(makeItem("app:/usr/share/applications/" + title + std::to_string(i) + ".desktop",
                                    title, LaunchItem::Kind::application));
        }
        ItemSourceTesting::setItems(controller->indexer(), std::move(apps));
        ItemSourceTesting::setItems(controller->panes(), settingsPaneItems(random, 150));
        ItemSourceTesting::setItems(controller->scripts(), scriptItems(random, 50));
    }

    QWidget* panelWidget() {
        auto* panel = dynamic_cast<LauncherPanelController*>(controller->panel());
        return panel ? static_cast<QtPanelWindow&>(panel->panel()).widget() : nullptr;
    }
};

void BM_ShowToFirstFrame(benchmark::State& state) {
    World world;
    auto& app = offscreenApplication();
    PaintCounter counter;
    std::vector<double> samples;
    for (auto _ : state) {
        int before = counter.paints;
        auto start = std::chrono::steady_clock::now();
        world.controller->show("");
        if (QWidget* widget = world.panelWidget(); widget && !widget->property("counted").toBool()) {
            widget->installEventFilter(&counter);
            widget->setProperty("counted", true);
        }
        // A frame that never comes ends the wait after a second rather than hanging the run.
        while (counter.paints == before &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
            app.processEvents(QEventLoop::AllEvents);
        }
        samples.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        world.controller->hide();
        app.processEvents();
        world.sim.runUntilIdle();
        state.ResumeTiming();
    }
    reportMedianAndP99(state, std::move(samples));
}

BENCHMARK(BM_ShowToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
} // namespace velto::bench
