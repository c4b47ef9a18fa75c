#include "Platform/Linux/InotifyDirectoryWatcher.hpp"

#include "Base/SequenceChecker.hpp"

#include <cerrno>
#include <cstdint>
#include <map>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace velto {

namespace {

constexpr std::uint32_t watchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                    IN_MOVE_SELF | IN_ATTRIB | IN_CLOSE_WRITE | IN_ONLYDIR;

using Callback = std::shared_ptr<std::function<void()>>;

// One kernel watch (one folder) and the callbacks of every watch of it.
struct KernelWatch {
    int wd = -1;
    bool alive = true; // false once the kernel dropped it or the last watch removed it
    std::map<std::uint64_t, Callback> callbacks;
};

} // namespace

struct InotifyDirectoryWatcher::State {
    // The watches share the table with the watcher: a watch ended on another thread would corrupt it.
    SequenceChecker sequence;
    int fd = -1;
    std::uint64_t nextId = 1;
    std::map<int, std::shared_ptr<KernelWatch>> byDescriptor;

    void forget(KernelWatch& watch) {
        if (!watch.alive) {
            return;
        }
        watch.alive = false;
        byDescriptor.erase(watch.wd);
    }
};

namespace {

class InotifyWatch final : public DirectoryWatch {
public:
    InotifyWatch(std::weak_ptr<InotifyDirectoryWatcher::State> state, std::shared_ptr<KernelWatch> watch,
                 std::uint64_t id)
        : state_(std::move(state)), watch_(std::move(watch)), id_(id) {}

    ~InotifyWatch() override {
        auto state = state_.lock();
        if (!state) {
            return;
        }
        VELTO_CHECK_SEQUENCE(state->sequence);
        watch_->callbacks.erase(id_);
        if (watch_->callbacks.empty() && watch_->alive) {
            // The descriptor number is dropped from the table at once: the kernel may hand it out again.
            ::inotify_rm_watch(state->fd, watch_->wd);
            state->forget(*watch_);
        }
    }

private:
    std::weak_ptr<InotifyDirectoryWatcher::State> state_;
    std::shared_ptr<KernelWatch> watch_;
    std::uint64_t id_;
};

} // namespace

InotifyDirectoryWatcher::InotifyDirectoryWatcher() : state_(std::make_shared<State>()) {
    state_->fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (state_->fd >= 0) {
        notifier_ = std::make_unique<QSocketNotifier>(state_->fd, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                         [this] { readEvents(); });
    }
}

InotifyDirectoryWatcher::~InotifyDirectoryWatcher() {
    notifier_.reset();
    if (state_->fd >= 0) {
        ::close(state_->fd);
    }
    // Watches still held elsewhere find the state gone and do nothing.
    state_.reset();
}

bool InotifyDirectoryWatcher::isAvailable() const {
    return state_->fd >= 0;
}

std::unique_ptr<DirectoryWatch> InotifyDirectoryWatcher::watch(const std::string& path,
                                                               std::function<void()> onChange) {
    VELTO_CHECK_SEQUENCE(state_->sequence);
    if (state_->fd < 0 || path.empty()) {
        return nullptr;
    }
    int wd = ::inotify_add_watch(state_->fd, path.c_str(), watchMask);
    if (wd < 0) {
        return nullptr;
    }
    auto& entry = state_->byDescriptor[wd];
    if (!entry) {
        entry = std::make_shared<KernelWatch>();
        entry->wd = wd;
    }
    auto id = state_->nextId++;
    entry->callbacks.emplace(id, std::make_shared<std::function<void()>>(std::move(onChange)));
    return std::make_unique<InotifyWatch>(state_, entry, id);
}

void InotifyDirectoryWatcher::readEvents() {
    auto& state = state_;
    std::vector<std::shared_ptr<KernelWatch>> changed;
    auto note = [&changed](const std::shared_ptr<KernelWatch>& watch) {
        for (const auto& w : changed) {
            if (w == watch) {
                return;
            }
        }
        changed.push_back(watch);
    };

    alignas(inotify_event) char buffer[16384];
    for (;;) {
        ssize_t n = ::read(state->fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        for (ssize_t offset = 0; offset + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                for (const auto& [wd, watch] : state->byDescriptor) {
                    note(watch);
                }
                continue;
            }
            auto it = state->byDescriptor.find(event->wd);
            if (it == state->byDescriptor.end()) {
                continue;
            }
            auto watch = it->second;
            if (event->mask & IN_IGNORED) {
                // The kernel ended this watch (its folder is gone); the deletion itself was reported before.
                state->forget(*watch);
                continue;
            }
            note(watch);
        }
    }

    for (const auto& watch : changed) {
        // Copied: a callback may end its own watch or another one.
        std::vector<std::pair<std::uint64_t, Callback>> callbacks(watch->callbacks.begin(),
                                                                  watch->callbacks.end());
        for (const auto& [id, callback] : callbacks) {
            if (watch->callbacks.count(id) && *callback) {
                (*callback)();
            }
        }
    }
}

} // namespace velto
