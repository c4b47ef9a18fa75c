#pragma once
// Deals with windows the window server shows on another virtual desktop ("Space") than the active one, or
// reports as shown when it does not draw them. Ordinary windows are pulled over 0.12 s after they were
// brought forward; the floating panels repair their desktop themselves, so for them this only records where
// they ended up and checks, 0.12 s later, that a panel said to be on the active desktop is really visible.
// Every line goes to the "panel" log, prefixed by the caller's display name. Main thread only.

#include "Base/Executor.hpp"
#include "Platform/ManagedWindow.hpp"

#include <functional>
#include <memory>
#include <string>

namespace velto::SpaceGuard {

inline constexpr Nanoseconds checkDelay = seconds(0.12);

// Checks after the delay and, when the window came up on another desktop, pulls it over. Call right after
// bringing the window forward; the window is kept until its check has run.
void ensureOnActiveSpace(std::shared_ptr<ManagedWindow> window, const std::string& name);

// Checks after the delay that a panel still considered shown (stillShown answers) and on the active desktop
// is visible, and logs when it is not; repairs nothing. The caller keeps the handle and cancels it when the
// panel is hidden or shown again. A panel gone by then is left alone.
TaskHandle auditLater(std::weak_ptr<ManagedWindow> panel, const std::string& name,
                      std::function<bool()> stillShown);

// Logs at once where the panel was shown: off every screen, on the active desktop, or not on it.
void logPresentation(const ManagedWindow& panel, const std::string& name);

} // namespace velto::SpaceGuard
