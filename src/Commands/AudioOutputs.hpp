#pragma once
// One item per audio output device, the current default output marked; running one makes that device the
// output for sound and for alerts. Nothing is cached: every call enumerates anew, and each item acts on the
// device it was built for.
//
// Main thread only; the items' actions run there too.

#include "Model/LaunchItem.hpp"

#include <vector>

namespace velto::AudioOutputs {

// In the order the system lists the devices.
std::vector<LaunchItem> items();

} // namespace velto::AudioOutputs
