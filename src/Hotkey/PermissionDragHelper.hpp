#pragma once
// The small floating card that stands beside the privacy settings window while the user is on one of the
// two privacy lists, showing the program's icon to drag into the list. It follows the settings window as
// it moves, hides while no such window is on screen, and goes by itself once the permission is granted,
// when no settings window shows up within 10 s, or 30 s after the window went away. At most one card at a
// time; its panel and follow task are the statics of this namespace. Main thread only.

#include "Base/Executor.hpp"
#include "Hotkey/Permissions.hpp"
#include "Platform/Geometry.hpp"
#include "Platform/PanelWindows.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace velto::PermissionDragHelper {

inline constexpr Nanoseconds tickInterval = seconds(0.25);
// The permission is read every this many ticks (about once a second).
inline constexpr int ticksPerPermissionCheck = 4;
inline constexpr Nanoseconds appearanceLimit = seconds(10);
inline constexpr Nanoseconds lossLimit = seconds(30);
inline constexpr double gap = 12;
inline constexpr double insideInset = 20;

// Makes the card's content for a pane, its close button calling onClose; the view layer installs it once.
// Without one the card's panel hosts nothing.
using CardMaker = std::function<std::shared_ptr<PanelContent>(Permissions::SettingsPane pane,
                                                              std::function<void()> onClose)>;
void setCardMaker(CardMaker maker);

// Closes any current card, builds a new one for the pane and starts following; the card comes on screen
// only when the settings window is found.
void show(Permissions::SettingsPane pane);
// Takes the card away; harmless without one.
void close();

// The current card's panel; null when there is none.
PanelWindow* panel();

// The largest on-screen window of the settings application, in screen coordinates; none without one.
std::optional<Rect> systemSettingsFrame();
// Where the card's lower-left corner goes beside the window: right of it, else left of it, else inside its
// lower-right corner; its bottom edge on the window's, raised to the visible area's bottom.
Point origin(Size card, const Rect& window);

} // namespace velto::PermissionDragHelper
