#include "Platform/Sim/SimPlatform.hpp"

namespace velto {

SimPlatform::SimPlatform() {
    Platform::install(this);
}

SimPlatform::~SimPlatform() {
    if (hasPlatform() && &velto::platform() == this) {
        Platform::install(nullptr);
    }
}

SimTaskRunner& SimPlatform::simRunner(RunnerKind kind) {
    return runnerOfKind(kind, userInitiated_, shell_, appleScriptRunner_, scripts_);
}

void SimPlatform::setRunnersInline(bool runsInline) {
    for (auto kind :
         {RunnerKind::userInitiated, RunnerKind::shell, RunnerKind::appleScript, RunnerKind::scripts}) {
        simRunner(kind).setRunsInline(runsInline);
    }
}

void SimPlatform::runUntilIdle() {
    for (;;) {
        std::size_t ran = 0;
        for (auto kind :
             {RunnerKind::userInitiated, RunnerKind::shell, RunnerKind::appleScript, RunnerKind::scripts}) {
            ran += simRunner(kind).runAll();
        }
        ran += executor_.runUntilIdle();
        if (ran == 0) {
            return;
        }
    }
}

void SimPlatform::advance(Nanoseconds delta) {
    auto target = executor_.now() + delta.count();
    runUntilIdle();
    while (auto next = executor_.nextTaskTime()) {
        if (*next > target) {
            break;
        }
        executor_.advance(Nanoseconds(*next - executor_.now()));
        runUntilIdle();
    }
    executor_.advance(Nanoseconds(std::max<std::int64_t>(0, target - executor_.now())));
    runUntilIdle();
}

} // namespace velto
