// From the trigger's key release to the launcher panel mapped, on a real X server: the application built as
// the entry point builds it, with the X11 event tap, and a right Super tap pressed through XTest. The time
// runs from just before the release is sent to the moment another client learns the panel was mapped.
// Needs an X server: run it under tests/E2E/run-under-xvfb. Reports the median and the 99th percentile.

#include "E2E/VeltoTestApplication.hpp"
#include "E2E/X11Observer.hpp"
#include "Percentiles.hpp"
#include "UI/VeltoApp.hpp"

#include <QApplication>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace velto::bench {
namespace {

constexpr std::uint8_t xRightSuper = 134;
constexpr int panelWidth = 560;

void fake(e2e::Observer& observer, std::uint8_t type) {
    xcb_test_fake_input(observer.connection(), type, xRightSuper, XCB_CURRENT_TIME, observer.root(), 0, 0, 0);
    xcb_flush(observer.connection());
}

// Runs the application's loop until the observer sees a window of the panel's width mapped (or unmapped);
// false after two seconds.
bool waitForPanel(QApplication& app, e2e::Observer& observer, bool mapped) {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(2)) {
        app.processEvents(QEventLoop::AllEvents);
        while (auto* event = xcb_poll_for_event(observer.connection())) {
            const auto type = event->response_type & 0x7f;
            xcb_window_t window = 0;
            if (type == XCB_MAP_NOTIFY && mapped) {
                window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
            } else if (type == XCB_UNMAP_NOTIFY && !mapped) {
                window = reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window;
            }
            std::free(event);
            if (window) {
                auto geometry = observer.geometry(window);
                if (geometry && geometry->width == panelWidth) {
                    return true;
                }
            }
        }
    }
    return false;
}

void BM_TriggerReleaseToPanelMapped(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs an X server: run under tests/E2E/run-under-xvfb");
        return;
    }
    // Made and gone within the one run the fixed iteration count asks for, before Qt's own statics go.
    e2e::VeltoTestApplication testApplication;
    QApplication& app = testApplication.application();
    e2e::Observer observer;
    const std::uint32_t mask[] = {XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    xcb_change_window_attributes(observer.connection(), observer.root(), XCB_CW_EVENT_MASK, mask);
    xcb_flush(observer.connection());
    VeltoApp velto;
    velto.start(app);
    e2e::spinUntil([&] { return velto.controller().hotkey().isTapRunning(); }, 5000);
    if (!velto.controller().hotkey().isTapRunning()) {
        state.SkipWithError("the X11 event tap is not running");
        return;
    }
    std::vector<double> samples;
    for (auto _ : state) {
        state.PauseTiming();
        fake(observer, XCB_KEY_PRESS);
        // The press reaches the listener before the release is timed.
        e2e::spinUntil([] { return false; }, 20);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        fake(observer, XCB_KEY_RELEASE);
        const bool shown = waitForPanel(app, observer, true);
        samples.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        if (!shown) {
            state.SkipWithError("the panel did not show");
            break;
        }
        velto.controller().hide();
        waitForPanel(app, observer, false);
        // Apart from the last, so that no two taps run together into a double one.
        e2e::spinUntil([] { return false; }, 60);
        state.ResumeTiming();
    }
    reportMedianAndP99(state, std::move(samples));
}

BENCHMARK(BM_TriggerReleaseToPanelMapped)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace
} // namespace velto::bench
