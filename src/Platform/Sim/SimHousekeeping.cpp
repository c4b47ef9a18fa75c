#include "Platform/Sim/SimHousekeeping.hpp"

#include "Platform/Sim/SimToolRuns.hpp"

namespace velto {

void SimHousekeeping::emptyTrash(ServiceCompletion completion) {
    SimToolRuns::runScript("tell application \"Finder\" to empty trash", std::move(completion));
}

void SimHousekeeping::ejectAllDisks(ServiceCompletion completion) {
    SimToolRuns::runScript("tell application \"Finder\" to eject (every disk whose ejectable is true)",
                           std::move(completion));
}

void SimHousekeeping::restartFileManager(ServiceCompletion completion) {
    SimToolRuns::runTool(processKiller, {"Finder"}, std::move(completion));
}

void SimHousekeeping::restartDock(ServiceCompletion completion) {
    SimToolRuns::runTool(processKiller, {"Dock"}, std::move(completion));
}

void SimHousekeeping::flushDNS(ServiceCompletion completion) {
    SimToolRuns::runScript("do shell script \"dscacheutil -flushcache; killall -HUP mDNSResponder\" with "
                           "administrator privileges",
                           std::move(completion));
}

} // namespace velto
