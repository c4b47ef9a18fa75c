#include "Platform/Linux/LinuxInputMonitoring.hpp"

#include "Platform/Linux/InputDeviceAccess.hpp"
#include "Platform/Linux/LinuxApplication.hpp"

namespace velto {

LinuxInputMonitoring::LinuxInputMonitoring(Means means, Logging& logging)
    : means_(std::move(means)), logging_(logging) {}

InputMonitoringAccess LinuxInputMonitoring::access() const {
    if (means_.xDisplay || (means_.mayReadDevices && means_.mayReadDevices())) {
        return InputMonitoringAccess::granted;
    }
    return InputMonitoringAccess::denied;
}

bool LinuxInputMonitoring::mayPost() const {
    return means_.xTest || (means_.mayWriteUinput && means_.mayWriteUinput());
}

std::string LinuxInputMonitoring::refusal() const {
    if (access() == InputMonitoringAccess::granted && mayPost()) {
        return {};
    }
    return InputDeviceAccess::howToGrant;
}

void LinuxInputMonitoring::requestAccess() {
    auto why = refusal();
    if (!why.empty()) {
        logging_.log(LinuxApplication::identifier, "hotkey", LogLevel::defaultLevel, why);
    }
}

bool LinuxInputMonitoring::setCapsLockState(bool on) {
    if (means_.setCapsLockThroughXkb && means_.setCapsLockThroughXkb(on)) {
        return true;
    }
    return means_.setCapsLockThroughUinput && means_.setCapsLockThroughUinput(on);
}

} // namespace velto
