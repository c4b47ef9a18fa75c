#pragma once
// The Option-digit keys of the strip of running applications: while the launcher is open a key monitor
// reads key presses in the launcher panel, and Option with a main-row digit switches to the application
// whose badge shows that number.
//
// Main thread only. Owned by the controller; the monitor's handler reaches it weakly.

#include "Base/Observable.hpp"
#include "Base/SequenceChecker.hpp"
#include "Base/WeakPtr.hpp"
#include "Model/VeltoSettings.hpp"
#include "Platform/LocalEventMonitors.hpp"
#include "Platform/Workspace.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace velto {

class SwitcherKeys final {
public:
    // Main-row digit keys to the digit they type (the keypad is not among them).
    static constexpr std::array<std::pair<std::uint16_t, int>, 9> digitKeyCodes{
        {{18, 1}, {19, 2}, {20, 3}, {21, 4}, {23, 5}, {22, 6}, {26, 7}, {28, 8}, {25, 9}}};

    // hide closes the launcher before the switch (it empties the strip).
    SwitcherKeys(const VeltoSettings& settings, const Observable<std::vector<RunningApp>>& apps,
                 const Observable<RunningApp>& current, std::function<void()> hide);
    SwitcherKeys(const SwitcherKeys&) = delete;
    SwitcherKeys& operator=(const SwitcherKeys&) = delete;

    // Installs the key monitor unless one is installed.
    void install();
    void remove();
    bool isInstalled() const { return static_cast<bool>(monitor_); }
    // Whether the key switched to an application (and is swallowed); the setting is read at each press.
    bool handle(const LocalKeyEvent& event);

private:
    const VeltoSettings& settings_;
    const Observable<std::vector<RunningApp>>& apps_;
    const Observable<RunningApp>& current_;
    std::function<void()> hide_;
    std::unique_ptr<LocalEventMonitor> monitor_;
    SequenceChecker sequence_;
    WeakPtrFactory<SwitcherKeys> weakFactory_{this};
};

} // namespace velto
