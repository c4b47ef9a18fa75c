#pragma once
// The application's delegate: owns the controller, runs the start-up sequence once launching has finished
// and removes the Caps Lock remap at quit. Main thread; one per process.

#include "App/VeltoController.hpp"
#include "Base/WeakPtr.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace velto {

class AppDelegate final {
public:
    // checkForUpdates is the updater's check, when the platform has an updater; without one, checking for
    // updates opens the release-notes window.
    explicit AppDelegate(Neighbours neighbours = {}, std::function<void()> checkForUpdates = {},
                         VeltoController::Components components = {});
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    VeltoController& controller() { return *controller_; }

    void applicationDidFinishLaunching();
    void applicationWillTerminate();

    // The other running instances of the program: the same bundle identifier, another process.
    std::vector<RunningApp> otherInstances() const;

    static constexpr const char* regrantKey = HotkeyManager::regrantKey;
    static constexpr Nanoseconds forceQuitDelay = seconds(0.75);
    static constexpr Nanoseconds setupWindowDelay = seconds(0.4);

private:
    void terminateOlderInstances();
    void installEditMenu();

    Neighbours neighbours_;
    std::function<void()> checkForUpdates_;
    std::unique_ptr<VeltoController> controller_;
    WeakPtrFactory<AppDelegate> weakFactory_{this};
};

} // namespace velto
