// A small program for the test of a relaunch on this desktop: it records how it was started and, the first
// time, starts itself again through the platform's application object and then quits through the event
// loop, as Velto does. The first argument is the folder for the records: each run writes "run-1" or, when
// that is taken, "run-2", holding its arguments after the program's name and then the value of
// VELTO_RELAUNCH_MARK, each ended by a NUL byte. Exit status 0 when it did its part.

#include "Platform/Linux/LinuxApplication.hpp"
#include "Platform/Linux/LinuxProcesses.hpp"

#include <QCoreApplication>
#include <QTimer>

#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    // Taken before the application object, which may rewrite what it recognises.
    std::string record;
    for (int i = 1; i < argc; ++i) {
        record.append(argv[i]).push_back('\0');
    }
    const char* mark = std::getenv("VELTO_RELAUNCH_MARK");
    record.append(mark ? mark : "").push_back('\0');

    const std::string folder = argv[1];
    bool first = true;
    int fd = ::open((folder + "/run-1").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        first = false;
        fd = ::open((folder + "/run-2").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    }
    if (fd < 0 || ::write(fd, record.data(), record.size()) != static_cast<ssize_t>(record.size())) {
        return 3;
    }
    ::close(fd);
    if (!first) {
        return 0;
    }

    QCoreApplication application(argc, argv);
    velto::LinuxProcesses processes;
    velto::LinuxApplication self(&processes);
    if (!self.canStartNewInstance() || !self.startNewInstance()) {
        return 4;
    }
    QTimer::singleShot(0, [&self] { self.terminate(); });
    return QCoreApplication::exec();
}
