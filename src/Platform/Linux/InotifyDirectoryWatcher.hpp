#pragma once
// Folder watching on inotify: one descriptor for every watch, read on the main thread when the event loop
// finds it readable. Events of one read are gathered, so each watch hears once per batch. A folder watched
// several times has one kernel watch and a callback per watch. A watch of a folder that is deleted or moved
// hears of it once and then stays quiet until it is destroyed. When the kernel's queue overflowed, every
// watch hears, since any of them may have missed something. Main thread only; owned by the platform, which
// outlives the watches (a watch destroyed after it does nothing). A callback may end any watch, its own
// included, but not the watcher.

#include "Platform/DirectoryWatcher.hpp"

#include <memory>

class QSocketNotifier;

namespace velto {

class InotifyDirectoryWatcher final : public DirectoryWatcher {
public:
    InotifyDirectoryWatcher();
    ~InotifyDirectoryWatcher() override;
    InotifyDirectoryWatcher(const InotifyDirectoryWatcher&) = delete;
    InotifyDirectoryWatcher& operator=(const InotifyDirectoryWatcher&) = delete;

    // None when the path is no folder that can be watched, or inotify is not available.
    std::unique_ptr<DirectoryWatch> watch(const std::string& path, std::function<void()> onChange) override;
    bool isAvailable() const;

    struct State;

private:
    void readEvents();

    std::shared_ptr<State> state_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace velto
