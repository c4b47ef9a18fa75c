#pragma once
// Where the desktop offers no power or session service: every request answers unavailable, on the main
// thread after the call. Owned by the platform.

#include "Platform/SessionControl.hpp"

namespace velto {

class UnavailableSessionControl final : public SessionControl {
public:
    explicit UnavailableSessionControl(Executor& mainThread) : mainThread_(mainThread) {}
    void sleepDisplay(ServiceCompletion completion) override { refuse(std::move(completion)); }
    void sleepSystem(ServiceCompletion completion) override { refuse(std::move(completion)); }
    void startScreenSaver(ServiceCompletion completion) override { refuse(std::move(completion)); }
    void logOut(ServiceCompletion completion) override { refuse(std::move(completion)); }
    void restart(ServiceCompletion completion) override { refuse(std::move(completion)); }
    void shutDown(ServiceCompletion completion) override { refuse(std::move(completion)); }

private:
    void refuse(ServiceCompletion completion) {
        answerLater(mainThread_, ServiceOutcome::unavailable, std::move(completion));
    }
    Executor& mainThread_;
};

} // namespace velto
