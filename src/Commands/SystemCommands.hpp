#pragma once
// The twenty built-in system commands as launch items, in a fixed order with stable ids ("cmd:..."): power,
// appearance, radios, audio and housekeeping. Log out, restart, shut down and emptying the Trash ask first;
// declining runs nothing. Nothing is cached: every call builds the items anew.
//
// Main thread only; the items' actions run there too.

#include "Model/LaunchItem.hpp"

#include <vector>

namespace velto {
class VeltoSettings;
}

namespace velto::SystemCommands {

// Whether the commands are listed at all is the caller's decision; the settings are not consulted.
std::vector<LaunchItem> all(const VeltoSettings& settings);

} // namespace velto::SystemCommands
