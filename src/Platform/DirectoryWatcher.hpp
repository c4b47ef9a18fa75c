#pragma once
// Watches folders for changes to their own entries (created, removed, renamed, written). Events arrive on
// the main thread. Main thread only.

#include <functional>
#include <memory>
#include <string>

namespace velto {

// Stops watching when destroyed.
class DirectoryWatch {
public:
    virtual ~DirectoryWatch() = default;
};

class DirectoryWatcher {
public:
    virtual ~DirectoryWatcher() = default;
    // None when the folder cannot be watched (missing, unreadable, out of watches).
    virtual std::unique_ptr<DirectoryWatch> watch(const std::string& path,
                                                  std::function<void()> onChange) = 0;
};

} // namespace velto
