#pragma once
// The servers and helpers a test starts end with the test program, even when it crashes or is killed: the
// kernel sends each child SIGKILL when the thread that started it ends. So start them from a thread that
// lives as long as they are needed (the test's own). Header only: every test program uses it.

#include <QProcess>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace velto::test::ChildLifetime {

// In the child between fork and exec (async-signal-safe): dies with the parent, and at once when the parent
// already ended before the request took hold.
inline void bindToParent(pid_t parent) noexcept {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) {
        ::_exit(127);
    }
}

// Before start(): the process dies with this test program.
inline void bindToTest(QProcess& process) {
    process.setChildProcessModifier([parent = ::getpid()] { bindToParent(parent); });
}

} // namespace velto::test::ChildLifetime
