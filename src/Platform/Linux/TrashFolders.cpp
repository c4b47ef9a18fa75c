#include "Platform/Linux/TrashFolders.hpp"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <sys/stat.h>

namespace velto::TrashFolders {

namespace fs = std::filesystem;

namespace {

bool isRealFolder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isStickyRealFolder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX);
}

// The octal escapes of /proc/self/mounts (\040 for a space) decoded.
std::string unescaped(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string::npos) {
                out += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

} // namespace

std::vector<std::string> existing(const std::string& homeTrash, const std::vector<std::string>& volumeTops,
                                  unsigned uid) {
    std::vector<std::string> folders;
    if (isRealFolder(homeTrash)) {
        folders.push_back(homeTrash);
    }
    const std::string id = std::to_string(uid);
    for (const auto& top : volumeTops) {
        // A shared .Trash that is a link or lacks the sticky bit could be anyone's: the Trash standard says
        // to skip it.
        if (isStickyRealFolder(top + "/.Trash") && isRealFolder(top + "/.Trash/" + id)) {
            folders.push_back(top + "/.Trash/" + id);
        }
        if (isRealFolder(top + "/.Trash-" + id)) {
            folders.push_back(top + "/.Trash-" + id);
        }
    }
    return folders;
}

bool empty(const std::vector<std::string>& trashFolders) {
    bool complete = true;
    for (const auto& folder : trashFolders) {
        for (const char* part : {"files", "info", "expunged"}) {
            const std::string inside = folder + "/" + part;
            if (!isRealFolder(inside)) {
                continue;
            }
            std::error_code ec;
            for (fs::directory_iterator it(inside, ec), end; !ec && it != end; it.increment(ec)) {
                std::error_code removal;
                // remove_all deletes a symbolic link itself, never what it points to.
                fs::remove_all(it->path(), removal);
                if (removal) {
                    complete = false;
                }
            }
            if (ec) {
                complete = false;
            }
        }
    }
    return complete;
}

std::vector<std::string> mountedVolumeTops() {
    static const std::set<std::string> virtualTypes = {
        "proc",   "sysfs",   "devtmpfs", "devpts",   "tmpfs",       "cgroup",   "cgroup2",   "securityfs",
        "pstore", "debugfs", "tracefs",  "mqueue",   "hugetlbfs",   "configfs", "fusectl",   "bpf",
        "autofs", "overlay", "nsfs",     "efivarfs", "binfmt_misc", "ramfs",    "rpc_pipefs"};
    std::vector<std::string> tops;
    std::ifstream mounts("/proc/self/mounts");
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string device, point, type;
        if (!(fields >> device >> point >> type)) {
            continue;
        }
        if (virtualTypes.count(type) || point == "/") {
            continue;
        }
        tops.push_back(unescaped(point));
    }
    return tops;
}

} // namespace velto::TrashFolders
