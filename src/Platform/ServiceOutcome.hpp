#pragma once
// How a request to a system service ended, for the services that answer through a completion.

#include "Base/Executor.hpp"

#include <functional>

namespace velto {

enum class ServiceOutcome {
    done,        // the service took the request
    unavailable, // this machine or desktop has no such service, or it says it cannot do this now
    failed,      // the service was asked and refused or broke; nothing changed
};

// Runs once, on the main thread, after the request ended.
using ServiceCompletion = std::function<void(ServiceOutcome)>;

// Calls the completion, when there is one.
inline void complete(const ServiceCompletion& completion, ServiceOutcome outcome) {
    if (completion) {
        completion(outcome);
    }
}

// Answers on the main thread after the caller has returned, as a service in another process would.
inline void answerLater(Executor& mainThread, ServiceOutcome outcome, ServiceCompletion completion) {
    if (completion) {
        mainThread.post([outcome, completion = std::move(completion)] { completion(outcome); });
    }
}

} // namespace velto
