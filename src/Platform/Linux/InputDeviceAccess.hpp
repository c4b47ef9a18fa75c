#pragma once
// Whether this user may read the keyboards' input devices and write the virtual-keyboard device, the two
// rights the input-device event tap needs (the input group or a udev rule grants them). Any thread.

#include <string>

namespace velto::InputDeviceAccess {

inline constexpr const char* inputFolder = "/dev/input";
inline constexpr const char* uinputDevice = "/dev/uinput";

// Whether the machine has the input-device folder at all.
bool hasInputDevices(const std::string& folder = inputFolder);
// Whether any event device under the folder may be read.
bool mayReadDevices(const std::string& folder = inputFolder);
// Whether the virtual-keyboard device may be written.
bool mayWriteUinput(const std::string& device = uinputDevice);

// What to run to be given both, in the words the set-up shows.
inline constexpr const char* howToGrant =
    "Velto can't read your keyboards. Add yourself to the input group (sudo usermod -aG input $USER), "
    "make sure /dev/uinput belongs to it (a udev rule), then log out and back in.";

} // namespace velto::InputDeviceAccess
