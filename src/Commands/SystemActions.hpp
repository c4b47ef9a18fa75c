#pragma once
// The actions behind the built-in system commands and the glyph paste: each changes something outside the
// program (power, screen, appearance, radios, sound, the file manager, the dock, DNS, the pasteboard)
// through a platform service. They never ask, report or log: a command that needs a confirmation asks
// before it calls one. Failures are ignored and leave things as they were.
//
// Main thread only. Every action may finish later; the completion, when given, runs on the main thread once
// the service it waits for has answered (or at once when there was nothing to do).

#include <functional>
#include <string>

namespace velto::SystemActions {

using Completion = std::function<void()>;

// How long the paste waits after the pasteboard write, so the application the user came from is frontmost
// again when the keystroke arrives.
inline constexpr double pasteDelaySeconds = 0.12;

// Step of the volume commands (exact in single precision).
inline constexpr float volumeStep = 0.0625f;

// Puts the text on the general pasteboard (what was there is not restored) and, 0.12 s later, posts one
// Command-V so it is pasted into the frontmost application.
void insert(const std::string& text, Completion completion = {});

void sleepDisplay(Completion completion = {});
void sleepSystem(Completion completion = {});
// Locks at once where the system offers it; otherwise puts the display to sleep.
void lockScreen(Completion completion = {});
void startScreenSaver(Completion completion = {});
void logOut(Completion completion = {});
void restart(Completion completion = {});
void shutDown(Completion completion = {});
void toggleDarkMode(Completion completion = {});
// An unreadable state turns Night Shift on.
void toggleNightShift(Completion completion = {});
void toggleWiFi(Completion completion = {});
void toggleMute(Completion completion = {});
// Changes the default output's volume by the step, clamped to 0...1; a positive step also unmutes.
void adjustVolume(float step, Completion completion = {});
void emptyTrash(Completion completion = {});
void ejectAllDisks(Completion completion = {});
// Flips whether the file manager shows hidden files, so that it takes effect where files are shown.
void toggleHiddenFiles(Completion completion = {});
void restartFinder(Completion completion = {});
void restartDock(Completion completion = {});
void flushDNS(Completion completion = {});

// Runs a Shortcut by its identifier (or its name when it has none) with the Shortcuts tool, the text passed
// as one argument, never through a shell. Defined with the Shortcuts source, in SystemActionsShortcuts.cpp.
void runShortcut(const std::string& nameOrIdentifier);

} // namespace velto::SystemActions
