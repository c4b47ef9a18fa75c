#include "Platform/Sim/SimWiFi.hpp"

#include "Platform/Sim/SimToolRuns.hpp"

namespace velto {

void SimWiFi::setPowered(bool on, ServiceCompletion completion) {
    if (!interface || !interface->name) {
        SimToolRuns::answerLater(ServiceOutcome::unavailable, std::move(completion));
        return;
    }
    SimToolRuns::runTool("/usr/sbin/networksetup", {"-setairportpower", *interface->name, on ? "on" : "off"},
                         std::move(completion));
}

} // namespace velto
