#pragma once
// The replacement of the desktop's application switcher: the key listener's Command-Tab events are handed
// to it; it lists the running applications in most-recent order, preselects the next one, steps through
// them, reveals a floating overlay of the strip after a short delay and, when Command is released, brings
// the selected application forward. While a switch is under way the user can also quit the selected
// application, jump to one by its badge digit, click an icon or turn to the window search. Main thread;
// one instance, owned by the controller for the life of the process.

#include "Base/Executor.hpp"
#include "Base/Observable.hpp"
#include "Base/WeakPtr.hpp"
#include "Hotkey/HotkeyManager.hpp"
#include "Platform/PanelWindows.hpp"
#include "Platform/Screens.hpp"
#include "Platform/Workspace.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace velto {

class AppSwitcher;
class VeltoSettings;

class CommandTabSwitcher final {
public:
    CommandTabSwitcher(AppSwitcher& appSwitcher, VeltoSettings& settings);
    ~CommandTabSwitcher();
    CommandTabSwitcher(const CommandTabSwitcher&) = delete;
    CommandTabSwitcher& operator=(const CommandTabSwitcher&) = delete;

    static constexpr Nanoseconds revealDelay = seconds(0.15);
    // The name the overlay goes by in the presentation log and the Space audit.
    static constexpr const char* displayName = "⌘⇥ switcher";
    // The overlay's panel: the launcher's recipe, except that it never takes the keyboard.
    static PanelWindows::Style recipe();

    // The only entry for key events.
    void handle(const HotkeyManager::CommandTabEvent& event);
    // The overlay's click: switches to that application.
    void select(const RunningApp& app);

    // What the overlay shows.
    const Observable<std::vector<RunningApp>>& apps() const { return apps_; }
    // The frontmost application when the switch began.
    const Observable<RunningApp>& current() const { return current_; }
    // Kept from one switch to the next.
    const Observable<int>& selection() const { return selection_; }
    const Observable<double>& maximumWidth() const { return maximumWidth_; }
    VeltoSettings& settings() const { return settings_; }

    bool isActive() const { return isActive_; }
    // The overlay's panel; null before the first reveal.
    PanelWindow* panel() const { return panel_.get(); }

    std::function<void()> onBegin;
    std::function<void()> onSearchWindows;
    // Called whenever a switch ends, whatever ended it: the key listener leaves its Command-Tab mode too, so
    // that a switch ended here (a digit, a click, the last application quitting) does not leave it
    // swallowing every key until Command is released.
    std::function<void()> onEnd;
    // Makes the overlay's content for this switcher; without it the overlay hosts nothing (headless).
    std::function<std::shared_ptr<PanelContent>(CommandTabSwitcher&)> makeOverlay;

private:
    void begin(int firstStep);
    void step(int by);
    void commit();
    void quitSelection();
    void end();
    // Takes its own handle: the one given may be an element of the list it changes.
    void remove(RunningApp app);
    void showPanel();
    void present(PanelWindow& panel, const Screen& screen);
    void rebuildPanel(const Screen& screen);
    std::shared_ptr<PanelWindow> makePanel();
    std::optional<Screen> screenUnderPointer() const;

    AppSwitcher& appSwitcher_;
    VeltoSettings& settings_;
    Observable<std::vector<RunningApp>> apps_;
    Observable<RunningApp> current_;
    Observable<int> selection_{0};
    Observable<double> maximumWidth_{440};
    bool isActive_ = false;
    TaskHandle revealTask_;
    std::shared_ptr<PanelWindow> panel_;
    TaskHandle audit_;
    Subscription terminations_;
    WeakPtrFactory<CommandTabSwitcher> weakFactory_{this};
};

} // namespace velto
