#pragma once
// Power and session requests as the original system's power tool, screen saver application and automation
// scripts (SimToolRuns), so tests see the exact command lines, scripts and opened application.

#include "Platform/SessionControl.hpp"

namespace velto {

class SimSessionControl final : public SessionControl {
public:
    static constexpr const char* powerTool = "/usr/bin/pmset";
    static constexpr const char* screenSaverApplication =
        "/System/Library/CoreServices/ScreenSaverEngine.app";

    void sleepDisplay(ServiceCompletion completion) override;
    void sleepSystem(ServiceCompletion completion) override;
    void startScreenSaver(ServiceCompletion completion) override;
    void logOut(ServiceCompletion completion) override;
    void restart(ServiceCompletion completion) override;
    void shutDown(ServiceCompletion completion) override;
};

} // namespace velto
