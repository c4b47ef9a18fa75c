#pragma once
// A Quit and a Force Quit item for every running application the user can see (regular applications, the
// program itself left out), sorted by name. Each item holds the handle of the application it was built for:
// running it acts on that process instance only, so an application that has ended meanwhile is left alone
// even when the system has given its process identifier to another one. Nothing is cached.
//
// Main thread only; the items' actions run there too.

#include "Model/LaunchItem.hpp"

#include <vector>

namespace velto::RunningApps {

// Two items per application, the Quit item first, applications by localized name.
std::vector<LaunchItem> items();

} // namespace velto::RunningApps
