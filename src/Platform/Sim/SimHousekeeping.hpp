#pragma once
// Housekeeping requests as the original system's automation scripts and process killer (SimToolRuns).

#include "Platform/Housekeeping.hpp"

namespace velto {

class SimHousekeeping final : public Housekeeping {
public:
    static constexpr const char* processKiller = "/usr/bin/killall";

    void emptyTrash(ServiceCompletion completion) override;
    void ejectAllDisks(ServiceCompletion completion) override;
    void restartFileManager(ServiceCompletion completion) override;
    void restartDock(ServiceCompletion completion) override;
    void flushDNS(ServiceCompletion completion) override;
};

} // namespace velto
