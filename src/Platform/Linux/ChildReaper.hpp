#pragma once
// Waits for the children that run on by themselves (launched applications), so that none is left a zombie:
// one thread for all of them, woken by each child's process descriptor (or, on kernels without those,
// checking every half second). Any thread; owned by the launcher. Children still running when it is
// destroyed are left to the system, which reaps them once this process has ended.

#include <atomic>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace velto {

class ChildReaper final {
public:
    ChildReaper();
    ~ChildReaper();
    ChildReaper(const ChildReaper&) = delete;
    ChildReaper& operator=(const ChildReaper&) = delete;

    // Reaps this child (of this process) once it exits; pidfd: its process descriptor, or -1. Takes the
    // descriptor.
    void adopt(pid_t pid, int pidfd);
    // How many adopted children have not been reaped yet.
    std::size_t watchedCount() const { return watched_.load(); }

private:
    struct Child {
        pid_t pid;
        int pidfd;
    };
    void loop();

    std::mutex mutex_;
    std::vector<Child> incoming_;
    std::thread thread_;
    int wakeFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> watched_{0};
};

} // namespace velto
