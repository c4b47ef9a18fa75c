// The listener decides every key, modifier change and click of the session before applications see it:
// one event in, one decision out, on the simulated tap, for ordinary typing and for the trigger's tap.
#include "Hotkey/HotkeyManager.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace velto;

void typing(benchmark::State& state) {
    SimPlatform sim;
    HotkeyManager manager;
    manager.configure(Activation::rightCommand, KeyCombo(49, ModifierFlag::option),
                      KeyCombo(14, ModifierFlag::command), true, true);
    TapEvent down;
    down.type = TapEventType::keyDown;
    down.keyCode = 0;
    TapEvent up = down;
    up.type = TapEventType::keyUp;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sim.eventTap().send(down));
        benchmark::DoNotOptimize(sim.eventTap().send(up));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(typing);

void modifierTap(benchmark::State& state) {
    SimPlatform sim;
    HotkeyManager manager;
    manager.configure(Activation::rightCommand, KeyCombo(49, ModifierFlag::option), std::nullopt, false,
                      false);
    TapEvent pressed;
    pressed.type = TapEventType::flagsChanged;
    pressed.keyCode = 54;
    pressed.flags = ModifierFlag::command | DeviceModifier::rightCommand;
    TapEvent released = pressed;
    released.flags = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sim.eventTap().send(pressed));
        benchmark::DoNotOptimize(sim.eventTap().send(released));
        sim.executor().runUntilIdle(); // the posted activation, counted too
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(modifierTap);

} // namespace
