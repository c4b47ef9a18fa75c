#pragma once
// The standard windows of the running applications, for the window search: captured once per opening of
// the launcher, the first time the query asks for windows, ordered so that every application's first
// window comes early, and searched with the fuzzy matcher. Running a row raises its window.
//
// Lives on the main thread, owned by the controller for the life of the process. The capture fans out over
// the userInitiated runner, one task per application; the raise runs there too.

#include "Base/Executor.hpp"
#include "Base/SequenceChecker.hpp"
#include "Base/WeakPtr.hpp"
#include "Model/LaunchItem.hpp"
#include "Platform/Accessibility.hpp"
#include "Platform/Workspace.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velto {

class WindowIndex final {
public:
    // A window's accessibility element, kept so that the window can be raised later.
    struct WindowHandle {
        AXElement element;
    };

    // One window as read.
    struct CapturedWindow {
        // Its position in the application's window list, counting the windows that were not kept.
        int index = 0;
        std::string title; // empty when it has none
        bool isMinimized = false;
        WindowHandle handle;
    };

    // Answers true when a capture should give up: it is stale or its time is up. Called between messages,
    // from the walking threads.
    using ShouldStop = std::function<bool()>;

    // Each message to another application waits at most this long.
    static constexpr double messagingTimeout = 0.5;
    // A whole capture gets this long, counted from its start. The applications are read side by side and a
    // healthy one answers in milliseconds; three seconds leave room for a few slow answers, while an
    // application with many windows that stopped answering no longer holds the list back for one
    // time-out per window.
    static constexpr Nanoseconds walkDeadline = seconds(3.0);
    static constexpr std::size_t maximumResults = 50;

    WindowIndex() = default;
    WindowIndex(const WindowIndex&) = delete;
    WindowIndex& operator=(const WindowIndex&) = delete;

    // Starts the capture unless one was started in this opening of the launcher. apps: the running
    // applications in most-recent order, nothing moved to the end; current: the application that was
    // frontmost when the launcher opened, whose first window goes last (the user is looking at it).
    void captureIfNeeded(const std::vector<RunningApp>& apps, const RunningApp& current);

    // The rows for the text after the window-search prefix: at most 50, best first; a blank query lists
    // the windows in display order.
    std::vector<SearchResult> results(const std::string& query) const;

    // The launcher hid: forget this opening's capture and drop one still running.
    void reset();

    // Called after a capture has been applied.
    std::function<void()> onIndexChanged;

    // --- Background work --------------------------------------------------------------------------------
    // The window lists of the processes, one per identifier in the given order, whatever order the
    // applications answer in; reply runs on the main thread.
    static void walk(const std::vector<int>& pids, ShouldStop shouldStop,
                     std::function<void(std::vector<std::vector<CapturedWindow>>)> reply);
    // The standard windows of one process, blocking.
    static std::vector<CapturedWindow> windows(int pid, const ShouldStop& shouldStop = {});
    // Un-minimizes, makes main and raises the window, blocking; true when the raise succeeded.
    static bool raise(const WindowHandle& handle);

private:
    struct Window {
        RunningApp app;
        std::string appName;
        CapturedWindow captured;
    };

    static std::vector<Window> ordered(const std::vector<std::vector<Window>>& groups,
                                       std::optional<int> currentPid);
    LaunchItem item(const Window& window) const;

    std::vector<Window> windows_;
    bool hasCaptured_ = false;
    // Shared with the walks so that a capture dropped by a hide stops reading.
    std::shared_ptr<std::atomic<std::uint64_t>> generation_ = std::make_shared<std::atomic<std::uint64_t>>(0);
    SequenceChecker sequence_;
    WeakPtrFactory<WindowIndex> weakFactory_{this};
};

} // namespace velto
