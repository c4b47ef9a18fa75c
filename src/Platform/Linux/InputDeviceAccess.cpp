#include "Platform/Linux/InputDeviceAccess.hpp"

#include <dirent.h>
#include <unistd.h>

#include <cstring>

namespace velto::InputDeviceAccess {

bool hasInputDevices(const std::string& folder) {
    return access(folder.c_str(), F_OK) == 0;
}

bool mayReadDevices(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        return false;
    }
    bool readable = false;
    while (dirent* entry = readdir(dir)) {
        if (std::strncmp(entry->d_name, "event", 5) == 0 &&
            access((folder + "/" + entry->d_name).c_str(), R_OK) == 0) {
            readable = true;
            break;
        }
    }
    closedir(dir);
    return readable;
}

bool mayWriteUinput(const std::string& device) {
    return access(device.c_str(), W_OK) == 0;
}

} // namespace velto::InputDeviceAccess
