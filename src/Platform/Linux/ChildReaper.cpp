#include "Platform/Linux/ChildReaper.hpp"

#include <cerrno>
#include <cstdint>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velto {

ChildReaper::ChildReaper() : wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

ChildReaper::~ChildReaper() {
    stopping_ = true;
    if (thread_.joinable()) {
        std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
        thread_.join();
    }
    for (const auto& child : incoming_) {
        if (child.pidfd >= 0) {
            ::close(child.pidfd);
        }
    }
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
    }
}

void ChildReaper::adopt(pid_t pid, int pidfd) {
    std::lock_guard lock(mutex_);
    ++watched_;
    incoming_.push_back({pid, pidfd});
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { loop(); });
    }
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
}

void ChildReaper::loop() {
    std::vector<Child> children;
    std::vector<pollfd> fds;
    while (!stopping_) {
        {
            std::lock_guard lock(mutex_);
            children.insert(children.end(), incoming_.begin(), incoming_.end());
            incoming_.clear();
        }
        // Reap whoever has exited; a child with no descriptor is asked on every turn.
        for (std::size_t i = 0; i < children.size();) {
            int status = 0;
            const pid_t r = ::waitpid(children[i].pid, &status, WNOHANG);
            if (r == children[i].pid || (r < 0 && errno == ECHILD)) {
                if (children[i].pidfd >= 0) {
                    ::close(children[i].pidfd);
                }
                children[i] = children.back();
                children.pop_back();
                --watched_;
            } else {
                ++i;
            }
        }
        fds.clear();
        fds.push_back({wakeFd_, POLLIN, 0});
        bool asking = false;
        for (const auto& child : children) {
            if (child.pidfd >= 0) {
                fds.push_back({child.pidfd, POLLIN, 0});
            } else {
                asking = true;
            }
        }
        if (::poll(fds.data(), fds.size(), asking ? 500 : -1) > 0 && (fds[0].revents & POLLIN)) {
            std::uint64_t count = 0;
            [[maybe_unused]] auto got = ::read(wakeFd_, &count, sizeof count);
        }
    }
    for (const auto& child : children) {
        if (child.pidfd >= 0) {
            ::close(child.pidfd);
        }
    }
}

} // namespace velto
