#pragma once
// Where no housekeeping service is reachable: every request answers unavailable, on the main thread after
// the call. Owned by the platform.

#include "Platform/Housekeeping.hpp"

namespace velto {

class UnavailableHousekeeping final : public Housekeeping {
public:
    explicit UnavailableHousekeeping(Executor& mainThread) : mainThread_(mainThread) {}
    void emptyTrash(ServiceCompletion completion) override { refuse(std::move(completion)); }
    void ejectAllDisks(ServiceCompletion completion) override { refuse(std::move(completion)); }
    void restartFileManager(ServiceCompletion completion) override { refuse(std::move(completion)); }
    void restartDock(ServiceCompletion completion) override { refuse(std::move(completion)); }
    void flushDNS(ServiceCompletion completion) override { refuse(std::move(completion)); }

private:
    void refuse(ServiceCompletion completion) {
        answerLater(mainThread_, ServiceOutcome::unavailable, std::move(completion));
    }
    Executor& mainThread_;
};

} // namespace velto
