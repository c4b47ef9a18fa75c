#pragma once
// The launcher items that concern Velto itself: checking for a newer version and the release notes.

#include "Model/LaunchItem.hpp"

#include <functional>
#include <vector>

namespace velto::VeltoCommands {

// The two items, built anew on every call. checkForUpdates runs on the main thread when the update item is
// run; showChangelog opens the release-notes window.
std::vector<LaunchItem> items(std::function<void()> checkForUpdates, std::function<void()> showChangelog);

} // namespace velto::VeltoCommands
