#pragma once
// The housekeeping requests of the system commands: the trash, removable volumes, the file manager, the
// desktop's dock, and the name-resolution cache. Main thread only.
//
// Every request answers through its completion on the main thread, never before the call returns; the work
// itself (deleting files, talking to the disk and resolver services) never blocks the main thread.

#include "Platform/ServiceOutcome.hpp"

namespace velto {

class Housekeeping {
public:
    virtual ~Housekeeping() = default;
    // Deletes everything in the user's trash, on every mounted volume.
    virtual void emptyTrash(ServiceCompletion completion) = 0;
    // Unmounts and ejects every removable volume; the system's own disks stay.
    virtual void ejectAllDisks(ServiceCompletion completion) = 0;
    // Quits the desktop's file manager and starts it again; only one that can be asked to quit is.
    virtual void restartFileManager(ServiceCompletion completion) = 0;
    virtual void restartDock(ServiceCompletion completion) = 0;
    virtual void flushDNS(ServiceCompletion completion) = 0;
};

} // namespace velto
