#pragma once
// The screen notices the X server gives, told through a workspace's signals:
// - the screens changed: RandR's screen, CRTC and output change events (a monitor plugged in or out, a
//   mode, rotation, position or primary changed), one notice for the events read together;
// - the screens woke: the MIT-SCREEN-SAVER extension's notice that the screen saver went off after it was
//   on. The X server has no DPMS event to watch, but putting the displays to sleep through DPMS forces the
//   screen saver on and waking them turns it off, so this one notice covers the displays waking from DPMS
//   and from a blanked screen alike.
// Watched on the Qt event loop through a connection of its own; the notice is told on a later turn of the
// loop, after the toolkit has read the same change. None without an X server (a Wayland session without
// X, no display); without one of the two extensions, the other is still watched. Main thread only; owned
// by the platform, which keeps the workspace alive longer.

#include <memory>
#include <string>

class QObject;
class QSocketNotifier;

namespace velto {

class Workspace;

class X11ScreenNotices final {
public:
    // display: the X display to watch; the environment's when empty.
    static std::unique_ptr<X11ScreenNotices> create(Workspace& workspace, const std::string& display = {});
    ~X11ScreenNotices();
    X11ScreenNotices(const X11ScreenNotices&) = delete;
    X11ScreenNotices& operator=(const X11ScreenNotices&) = delete;

private:
    struct State;
    X11ScreenNotices(Workspace& workspace, std::unique_ptr<State> state);
    void drainEvents();
    void tellLater(bool screensChanged, bool screensWoke);

    Workspace& workspace_;
    std::unique_ptr<State> state_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QObject> context_;
    bool changePending_ = false;
    bool wakePending_ = false;
};

} // namespace velto
