#include "Platform/Linux/LinuxProcesses.hpp"

#include "Platform/Linux/ChildEnvironment.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velto {

namespace {

using Clock = std::chrono::steady_clock;

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    void reset(int fd = -1) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

// Called through syscall(): the library's own declarations lack C linkage in some releases.
int openProcessDescriptor(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

bool sendSignal(int pidfd, int sig) {
    return ::syscall(SYS_pidfd_send_signal, pidfd, sig, nullptr, 0) == 0;
}

std::string errorText(int error) {
    char buffer[256];
    return ::strerror_r(error, buffer, sizeof buffer);
}

// A close-on-exec pipe whose ends are above the standard descriptors, so that the child's dup2 onto 1 or 2
// always makes a fresh, inheritable copy. The read end does not block.
bool makePipe(Descriptor& readEnd, Descriptor& writeEnd) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return false;
    }
    for (int& fd : fds) {
        if (fd <= 2) {
            int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
            int saved = errno;
            ::close(fd);
            fd = moved;
            errno = saved;
        }
    }
    readEnd.reset(fds[0]);
    writeEnd.reset(fds[1]);
    if (!readEnd.isOpen() || !writeEnd.isOpen()) {
        return false;
    }
    int flags = ::fcntl(readEnd.get(), F_GETFL);
    return flags >= 0 && ::fcntl(readEnd.get(), F_SETFL, flags | O_NONBLOCK) == 0;
}

// One captured stream: everything read, or with a limit its last bytes.
struct Stream {
    Descriptor fd;
    std::string data;
    std::optional<std::size_t> limit;
    bool truncated = false;
    bool discard = false;

    void append(const char* bytes, std::size_t count) {
        if (discard) {
            return;
        }
        data.append(bytes, count);
        // Trimming only once the slack is used up keeps a long stream's cost linear.
        if (limit && data.size() > *limit + std::max<std::size_t>(*limit, 65536)) {
            trim();
        }
    }
    void trim() {
        if (limit && data.size() > *limit) {
            data.erase(0, data.size() - *limit);
            truncated = true;
        }
    }
    // One read: the streams take turns, so a child writing without pause to one still gets the other read.
    void readOnce() {
        char buffer[65536];
        for (;;) {
            ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
            if (n > 0) {
                append(buffer, static_cast<std::size_t>(n));
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // nothing yet
            } else {
                fd.reset(); // the end, or an error that ends it
            }
            return;
        }
    }
};

struct Child {
    pid_t pid = -1;
    Descriptor pidfd; // -1 where the kernel has none: the exit is then found by asking
    bool exited = false;
    bool statusKnown = false;
    int waitStatus = 0;

    void reap(bool block) {
        while (!exited) {
            int status = 0;
            pid_t r = ::waitpid(pid, &status, block ? 0 : WNOHANG);
            if (r == pid) {
                exited = true;
                statusKnown = true;
                waitStatus = status;
            } else if (r == 0) {
                return;
            } else if (errno == EINTR) {
                continue;
            } else {
                exited = true; // reaped elsewhere (SIGCHLD ignored): the status is lost
            }
        }
    }

    void signal(int sig) {
        // Until it is reaped its identifier cannot pass to another process, so kill() is safe too.
        if (exited) {
            return;
        }
        if (pidfd.isOpen() && sendSignal(pidfd.get(), sig)) {
            return;
        }
        ::kill(pid, sig);
    }
};

enum class Until { streamsClosedAndExited, exited };
enum class Pumped { done, deadlinePassed, abandoned };

bool isSignalled(int eventFd) {
    pollfd fd{eventFd, POLLIN, 0};
    return eventFd >= 0 && ::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN) != 0;
}

// Reads the streams and watches the child until the condition holds, the deadline passes, or the launcher
// abandons every run (the program is quitting).
Pumped pump(Stream& out, Stream& err, Child& child, std::optional<Clock::time_point> deadline, Until until,
            int abandonFd) {
    Stream* streams[] = {&out, &err};
    for (;;) {
        child.reap(false);
        bool streamsOpen = out.fd.isOpen() || err.fd.isOpen();
        if (child.exited && (until == Until::exited || !streamsOpen)) {
            return Pumped::done;
        }
        if (isSignalled(abandonFd)) {
            return Pumped::abandoned;
        }
        auto now = Clock::now();
        if (deadline && now >= *deadline) {
            return Pumped::deadlinePassed;
        }
        if (!streamsOpen && !deadline && abandonFd < 0) {
            child.reap(true);
            continue;
        }

        pollfd fds[4];
        Stream* polled[4] = {};
        nfds_t count = 0;
        for (Stream* stream : streams) {
            if (stream->fd.isOpen()) {
                polled[count] = stream;
                fds[count++] = {stream->fd.get(), POLLIN, 0};
            }
        }
        if (!child.exited && child.pidfd.isOpen()) {
            fds[count++] = {child.pidfd.get(), POLLIN, 0};
        }
        if (abandonFd >= 0) {
            fds[count++] = {abandonFd, POLLIN, 0};
        }
        int timeout = -1;
        if (deadline) {
            auto remaining = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now).count();
            timeout = static_cast<int>(std::clamp<long long>(remaining, 1, 60'000));
        }
        if (!child.exited && !child.pidfd.isOpen() && (!streamsOpen || until == Until::exited)) {
            timeout = timeout < 0 ? 10 : std::min(timeout, 10);
        }
        int ready = ::poll(fds, count, timeout);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Polling itself failed: stop reading and wait for the exit alone.
            out.fd.reset();
            err.fd.reset();
            continue;
        }
        for (nfds_t i = 0; i < count; ++i) {
            if (polled[i] && fds[i].revents != 0) {
                polled[i]->readOnce();
            }
        }
    }
}

struct FileActions {
    posix_spawn_file_actions_t actions;
    FileActions() { ::posix_spawn_file_actions_init(&actions); }
    ~FileActions() { ::posix_spawn_file_actions_destroy(&actions); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
};

struct SpawnAttributes {
    posix_spawnattr_t attributes;
    SpawnAttributes() { ::posix_spawnattr_init(&attributes); }
    ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
};

// Starts the child with its standard output and error on these descriptors (-1: the null device); 0 or
// the error number.
int spawnChild(const ProcessRequest& request, int outFd, int errFd, pid_t* pid) {
    FileActions files;
    int problem = 0;
    auto check = [&problem](int rc) {
        if (rc != 0 && problem == 0) {
            problem = rc;
        }
    };
    if (request.stdinFromNullDevice) {
        check(::posix_spawn_file_actions_addopen(&files.actions, 0, "/dev/null", O_RDONLY, 0));
    }
    if (outFd >= 0) {
        check(::posix_spawn_file_actions_adddup2(&files.actions, outFd, 1));
    } else {
        check(::posix_spawn_file_actions_addopen(&files.actions, 1, "/dev/null", O_WRONLY, 0));
    }
    // Standard error not captured goes nowhere rather than to a pipe nobody reads, which would block it.
    if (errFd >= 0) {
        check(::posix_spawn_file_actions_adddup2(&files.actions, errFd, 2));
    } else {
        check(::posix_spawn_file_actions_addopen(&files.actions, 2, "/dev/null", O_WRONLY, 0));
    }
    if (request.workingDirectory) {
        check(::posix_spawn_file_actions_addchdir_np(&files.actions, request.workingDirectory->c_str()));
    }

    // The child starts with nothing blocked and every signal at its default, whatever this process set for
    // itself (an ignored SIGPIPE would otherwise pass to every tool).
    SpawnAttributes spawn;
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    check(::posix_spawnattr_setflags(&spawn.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));
    check(::posix_spawnattr_setsigmask(&spawn.attributes, &none));
    check(::posix_spawnattr_setsigdefault(&spawn.attributes, &all));
    if (problem != 0) {
        return problem;
    }

    std::vector<char*> argv;
    argv.reserve(request.arguments.size() + 2);
    argv.push_back(const_cast<char*>(request.executable.c_str()));
    for (const auto& argument : request.arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    // Not this process's own environment: what Velto set for itself alone stays with it.
    const std::vector<std::string> environment = ChildEnvironment::forChild();
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (const auto& variable : environment) {
        envp.push_back(const_cast<char*>(variable.c_str()));
    }
    envp.push_back(nullptr);
    return ::posix_spawn(pid, request.executable.c_str(), &files.actions, &spawn.attributes, argv.data(),
                         envp.data());
}

} // namespace

LinuxProcesses::LinuxProcesses(Nanoseconds killGrace)
    : killGrace_(killGrace), abandonFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

LinuxProcesses::~LinuxProcesses() {
    if (abandonFd_ >= 0) {
        ::close(abandonFd_);
    }
}

void LinuxProcesses::abandonRunningChildren() {
    if (abandonFd_ >= 0) {
        std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(abandonFd_, &one, sizeof one);
    }
}

ProcessResult LinuxProcesses::run(const ProcessRequest& request) {
    return launch(request, true);
}

ProcessResult LinuxProcesses::runDiscardingOutput(const ProcessRequest& request) {
    return launch(request, false);
}

std::optional<int> LinuxProcesses::start(const ProcessRequest& request) {
    if (isSignalled(abandonFd_) || request.executable.empty() || request.executable.front() != '/') {
        return std::nullopt;
    }
    pid_t pid = -1;
    if (spawnChild(request, -1, -1, &pid) != 0) {
        return std::nullopt;
    }
    reaper_.adopt(pid, openProcessDescriptor(pid));
    return static_cast<int>(pid);
}

int LinuxProcesses::currentProcessIdentifier() const {
    return static_cast<int>(::getpid());
}

ProcessResult LinuxProcesses::launch(const ProcessRequest& request, bool captureOutput) const {
    if (isSignalled(abandonFd_)) {
        ProcessResult abandoned;
        abandoned.launchError = "Velto is quitting.";
        return abandoned;
    }
    ProcessResult result;
    if (request.executable.empty() || request.executable.front() != '/') {
        result.launchError = "Only a program given by its absolute path can be run.";
        return result;
    }

    Stream out;
    Stream err;
    Descriptor outWrite;
    Descriptor errWrite;
    out.limit = request.outputLimit;
    err.limit = request.outputLimit;
    if ((captureOutput && !makePipe(out.fd, outWrite)) ||
        (captureOutput && request.captureStandardError && !makePipe(err.fd, errWrite))) {
        result.launchError = errorText(errno);
        return result;
    }

    Child child;
    int rc = spawnChild(request, outWrite.get(), errWrite.get(), &child.pid);
    // Only the child may hold the write ends now, or the streams would never reach their end.
    outWrite.reset();
    errWrite.reset();
    if (rc != 0) {
        result.launchError = errorText(rc);
        return result;
    }
    child.pidfd.reset(openProcessDescriptor(child.pid));

    std::optional<Clock::time_point> deadline;
    if (request.timeout) {
        deadline = Clock::now() + std::max(*request.timeout, Nanoseconds(0));
    }
    auto pumped = pump(out, err, child, deadline, Until::streamsClosedAndExited, abandonFd_);
    if (pumped == Pumped::abandoned) {
        // The program is quitting: stop waiting, and leave the child to run on by itself.
        result.launchError = "The program was still running when Velto quit.";
        return result;
    }
    if (pumped == Pumped::deadlinePassed) {
        out.discard = true;
        err.discard = true;
        child.signal(SIGTERM);
        if (pump(out, err, child, Clock::now() + killGrace_, Until::exited, -1) != Pumped::done) {
            child.signal(SIGKILL);
        }
        // Whatever still holds the streams (something the child started) is no business of this run.
        out.fd.reset();
        err.fd.reset();
        child.reap(true);
        result.timedOut = true;
        result.launchError = "The program did not finish in time.";
        return result;
    }

    result.started = true;
    if (child.statusKnown) {
        if (WIFEXITED(child.waitStatus)) {
            result.status = WEXITSTATUS(child.waitStatus);
        } else if (WIFSIGNALED(child.waitStatus)) {
            result.status = 128 + WTERMSIG(child.waitStatus);
            result.exitedBySignal = true;
        }
    }
    out.trim();
    err.trim();
    result.outputTruncated = out.truncated || err.truncated;
    result.standardOutput = std::move(out.data);
    result.standardError = std::move(err.data);
    return result;
}

} // namespace velto
