#include "Platform/Sim/SimSessionControl.hpp"

#include "Platform/Platform.hpp"
#include "Platform/Sim/SimToolRuns.hpp"

namespace velto {

void SimSessionControl::sleepDisplay(ServiceCompletion completion) {
    SimToolRuns::runTool(powerTool, {"displaysleepnow"}, std::move(completion));
}

void SimSessionControl::sleepSystem(ServiceCompletion completion) {
    SimToolRuns::runTool(powerTool, {"sleepnow"}, std::move(completion));
}

void SimSessionControl::startScreenSaver(ServiceCompletion completion) {
    OpenConfiguration configuration;
    configuration.activates = true;
    platform().workspace().openApplication(
        screenSaverApplication, configuration, [completion = std::move(completion)](bool opened) {
            if (completion) {
                completion(opened ? ServiceOutcome::done : ServiceOutcome::failed);
            }
        });
}

void SimSessionControl::logOut(ServiceCompletion completion) {
    SimToolRuns::runScript("tell application \"System Events\" to log out", std::move(completion));
}

void SimSessionControl::restart(ServiceCompletion completion) {
    SimToolRuns::runScript("tell application \"System Events\" to restart", std::move(completion));
}

void SimSessionControl::shutDown(ServiceCompletion completion) {
    SimToolRuns::runScript("tell application \"System Events\" to shut down", std::move(completion));
}

} // namespace velto
