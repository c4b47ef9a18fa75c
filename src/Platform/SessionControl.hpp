#pragma once
// Power and the login session: sleeping the display or the machine, the screen saver, logging out,
// restarting and shutting down. Main thread only.
//
// Every request answers through its completion, on the main thread and never before the call returns (the
// services are other processes): whether each is possible is asked of the service with the request, not
// cached. A request the service cannot carry out changes nothing.

#include "Platform/ServiceOutcome.hpp"

namespace velto {

class SessionControl {
public:
    virtual ~SessionControl() = default;
    // Turns the displays off; the session keeps running.
    virtual void sleepDisplay(ServiceCompletion completion) = 0;
    virtual void sleepSystem(ServiceCompletion completion) = 0;
    virtual void startScreenSaver(ServiceCompletion completion) = 0;
    // The desktop's own log-out, which lets applications ask about unsaved work.
    virtual void logOut(ServiceCompletion completion) = 0;
    virtual void restart(ServiceCompletion completion) = 0;
    virtual void shutDown(ServiceCompletion completion) = 0;
};

} // namespace velto
