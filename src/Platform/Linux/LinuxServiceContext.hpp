#pragma once
// What the platform has made before it chooses the desktop's services, handed to every service's factory:
// the backends may keep these references, since the platform destroys them after every chosen service.
// Main thread; a member of the platform.

#include "Base/Executor.hpp"
#include "Base/TaskRunner.hpp"
#include "Platform/Clock.hpp"
#include "Platform/FileSystem.hpp"
#include "Platform/Logging.hpp"

#include <memory>
#include <string>

namespace velto {

class InstanceRegistry;
class LinuxProcesses;
class RaiseRequests;

struct LinuxServiceContext {
    Executor& mainThread;
    Clock& clock;
    Logging& logging;
    FileSystem& fileSystem;
    LinuxProcesses& processes;
    TaskRunner& userInitiated;
    TaskRunner& shell;
    TaskRunner& scripts;
    InstanceRegistry& instances;
    // $XDG_CONFIG_HOME (or ~/.config), and the program's own executable.
    std::string configurationHome;
    std::string executablePath;
    // Shared by the window manager's workspace and windows: a raise asked of one is answered through the
    // other.
    std::shared_ptr<RaiseRequests> raises;
};

} // namespace velto
