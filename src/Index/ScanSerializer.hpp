#pragma once
// Runs the scans of one item source one after another: a rescan asked for while a scan runs waits for it,
// so two scans of the same source never overlap and they run in the order they were asked for. Each scan
// reads the source's state when it starts, not when it was asked for. Shared by every scanned source.
// Main thread only; owned by its source.

#include "Base/WeakPtr.hpp"

#include <cstddef>
#include <deque>
#include <functional>

namespace velto {

class ScanSerializer final {
public:
    // Tells the serializer that the scan it started has ended, failed or not. Calling it more than once,
    // or after the serializer is gone, does nothing.
    using Done = std::function<void()>;
    // Starts one scan and calls done on the main thread when it has ended.
    using Scan = std::function<void(Done done)>;

    explicit ScanSerializer(Scan scan);
    // Completions still waiting are posted to the main thread (their owners hold themselves weakly), so a
    // caller waiting for several sources is never left hanging; no scan starts any more.
    ~ScanSerializer();
    ScanSerializer(const ScanSerializer&) = delete;
    ScanSerializer& operator=(const ScanSerializer&) = delete;

    // Asks for one scan after every one asked for before; completion runs once that scan has ended.
    void enqueue(std::function<void()> completion = {});

    bool isRunning() const { return running_; }
    // Scans asked for that have not started yet.
    std::size_t waitingCount() const { return waiting_.size(); }

private:
    void startNext();
    void finished(unsigned long long scanNumber);

    Scan scan_;
    bool running_ = false;
    unsigned long long scanNumber_ = 0;
    std::function<void()> current_;
    std::deque<std::function<void()>> waiting_;
    WeakPtrFactory<ScanSerializer> weakFactory_{this};
};

} // namespace velto
