#pragma once
// Key presses aimed at the program's own windows, seen before the focused widget handles them: one
// application-wide event filter, installed while any monitor is, that hears each press once (when it reaches
// its window) and lets every monitor, in the order they were added, swallow it. Main thread; owned by the
// platform, after the application object.

#include "Platform/LocalEventMonitors.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class QWidget;

namespace velto {

class QtLocalEventMonitors final : public LocalEventMonitors {
public:
    QtLocalEventMonitors();
    ~QtLocalEventMonitors() override;
    QtLocalEventMonitors(const QtLocalEventMonitors&) = delete;
    QtLocalEventMonitors& operator=(const QtLocalEventMonitors&) = delete;

    // None without an application object (no windows, so no presses to see).
    std::unique_ptr<LocalEventMonitor>
    addKeyDownMonitor(std::function<bool(const LocalKeyEvent&)> handler) override;

    // The identity a press carries of the top-level widget it was aimed at (0 for none).
    static std::uintptr_t identify(const QWidget* window) { return reinterpret_cast<std::uintptr_t>(window); }

    // The name of the property a window carries when it is the launcher's panel.
    static constexpr const char* launcherPanelProperty = "veltoLauncherPanel";

    struct Entry {
        std::uint64_t id = 0;
        std::function<bool(const LocalKeyEvent&)> handler;
    };
    struct State {
        std::uint64_t nextId = 1;
        std::vector<Entry> monitors;
        std::unique_ptr<QObject> filter;
    };

private:
    std::shared_ptr<State> state_;
};

} // namespace velto
