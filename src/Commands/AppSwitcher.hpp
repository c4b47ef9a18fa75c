#pragma once
// The order in which the user last used the running applications, most recent first. It tracks process
// identifiers only; everything else is read from the workspace when asked. Main thread; lives as long as
// the controller and is never stopped.

#include "Base/Observable.hpp"
#include "Platform/Workspace.hpp"

#include <functional>
#include <optional>
#include <vector>

namespace velto {

class AppSwitcher final {
public:
    AppSwitcher() = default;
    AppSwitcher(const AppSwitcher&) = delete;
    AppSwitcher& operator=(const AppSwitcher&) = delete;

    // Seeds the order from the on-screen windows and starts following activations; once only.
    void start();
    bool isStarted() const { return !observers_.empty(); }

    // The switchable running applications (regular ones, never the program itself) in most-recent order;
    // those never activated since the start follow, newest launch first; current, when listed, goes last.
    std::vector<RunningApp> apps(const RunningApp& current) const;

    // The badge number (1 to 9) for a position of the list; none past the ninth, outside the list, or at
    // the current application's position.
    static std::optional<int> number(std::size_t index, const std::vector<RunningApp>& apps,
                                     const RunningApp& current);

    // Called after an application was launched or terminated.
    std::function<void()> onAppsChanged;

    const std::vector<int>& order() const { return order_; }

private:
    void seedFromWindowOrder();
    void moveToFront(int pid);
    void appLaunchedOrTerminated(const RunningApp& app, bool terminated);

    std::vector<int> order_;
    std::vector<Subscription> observers_;
};

} // namespace velto
