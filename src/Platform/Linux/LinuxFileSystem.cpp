#include "Platform/Linux/LinuxFileSystem.hpp"

#include "Platform/Linux/PosixFiles.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velto {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::string joined(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') {
        return folder + name;
    }
    return folder + "/" + name;
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

} // namespace

std::string LinuxFileSystem::homeDirectory() const {
    std::string home = environment("HOME");
    if (!home.empty()) {
        return withoutTrailingSlashes(home);
    }
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    struct passwd entry {};
    struct passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
        result->pw_dir && result->pw_dir[0]) {
        return withoutTrailingSlashes(result->pw_dir);
    }
    return "/";
}

std::string LinuxFileSystem::applicationSupportDirectory() const {
    // Relative values are to be ignored, as the base-directory convention says.
    std::string data = environment("XDG_DATA_HOME");
    if (!data.empty() && data.front() == '/') {
        return withoutTrailingSlashes(data);
    }
    return joined(homeDirectory(), ".local/share");
}

std::string LinuxFileSystem::temporaryDirectory() const {
    std::string tmp = environment("TMPDIR");
    if (!tmp.empty() && tmp.front() == '/') {
        return withoutTrailingSlashes(tmp);
    }
    return "/tmp";
}

std::optional<std::vector<DirectoryEntry>> LinuxFileSystem::listDirectory(const std::string& path) const {
    std::unique_ptr<DIR, DirCloser> dir(::opendir(path.c_str()));
    if (!dir) {
        return std::nullopt;
    }
    int fd = ::dirfd(dir.get());
    std::vector<DirectoryEntry> entries;
    for (;;) {
        errno = 0;
        struct dirent* item = ::readdir(dir.get());
        if (!item) {
            if (errno != 0) {
                return std::nullopt;
            }
            break;
        }
        std::string name = item->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        DirectoryEntry entry;
        entry.path = joined(path, name);
        entry.isHidden = name.front() == '.';
        unsigned char type = item->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(fd, item->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
            }
        }
        entry.isDirectory = type == DT_DIR;
        entry.isSymbolicLink = type == DT_LNK;
        entry.name = std::move(name);
        entries.push_back(std::move(entry));
    }
    return entries;
}

FileAttributes LinuxFileSystem::attributes(const std::string& path) const {
    FileAttributes a;
    struct stat link {};
    if (path.empty() || ::lstat(path.c_str(), &link) != 0) {
        return a;
    }
    a.isSymbolicLink = S_ISLNK(link.st_mode);
    struct stat st = link;
    if (a.isSymbolicLink && ::stat(path.c_str(), &st) != 0) {
        return a; // a dangling link: the link is there, nothing behind it
    }
    a.exists = true;
    a.isDirectory = S_ISDIR(st.st_mode);
    a.isRegularFile = S_ISREG(st.st_mode);
    a.permissions = static_cast<std::uint32_t>(st.st_mode & 07777);
    a.isExecutable = ::access(path.c_str(), X_OK) == 0;
    if (a.isRegularFile) {
        a.size = static_cast<std::uint64_t>(st.st_size);
    }
    a.modified =
        std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
    return a;
}

std::optional<std::string> LinuxFileSystem::resolveSymbolicLinks(const std::string& path) const {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) {
        return std::nullopt;
    }
    std::string result = resolved;
    std::free(resolved);
    return result;
}

std::optional<std::string> LinuxFileSystem::readFile(const std::string& path) const {
    return PosixFiles::read(path);
}

std::optional<std::string> LinuxFileSystem::readFilePrefix(const std::string& path,
                                                           std::size_t maxBytes) const {
    // O_NONBLOCK keeps open() from waiting for a writer on a pipe; regular files ignore it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string contents;
    char buffer[65536];
    while (contents.size() < maxBytes) {
        const std::size_t wanted = std::min(sizeof buffer, maxBytes - contents.size());
        const ssize_t n = ::read(fd, buffer, wanted);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        contents.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return contents;
}

bool LinuxFileSystem::writeFileAtomically(const std::string& path, const std::string& contents) {
    return PosixFiles::writeAtomically(path, contents);
}

bool LinuxFileSystem::createDirectories(const std::string& path) {
    return PosixFiles::createDirectories(path);
}

bool LinuxFileSystem::setPermissions(const std::string& path, std::uint32_t permissions) {
    return ::chmod(path.c_str(), static_cast<mode_t>(permissions & 07777)) == 0;
}

bool LinuxFileSystem::removeFile(const std::string& path) {
    return std::remove(path.c_str()) == 0;
}

bool LinuxFileSystem::moveItem(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace velto
