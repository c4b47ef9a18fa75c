#include "Platform/Sim/SimFileSystem.hpp"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace velto {

namespace {
std::atomic<unsigned> counter{0};
}

SimFileSystem::SimFileSystem() {
    std::random_device rd;
    auto base = fs::temp_directory_path() /
                ("velto-sim-" + std::to_string(rd()) + "-" + std::to_string(counter.fetch_add(1)));
    std::error_code ec;
    fs::create_directories(base / "home", ec);
    fs::create_directories(base / "tmp", ec);
    root_ = base.string();
}

SimFileSystem::~SimFileSystem() {
    std::error_code ec;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
}

void SimFileSystem::setUnreadable(const std::string& path, bool unreadable) {
    std::erase(unreadable_, path);
    if (unreadable) {
        unreadable_.push_back(path);
    }
}

std::optional<std::vector<DirectoryEntry>> SimFileSystem::listDirectory(const std::string& path) const {
    if (std::find(unreadable_.begin(), unreadable_.end(), path) != unreadable_.end()) {
        return std::nullopt;
    }
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec) {
        return std::nullopt;
    }
    std::vector<DirectoryEntry> entries;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) {
            return std::nullopt;
        }
        DirectoryEntry entry;
        entry.name = it->path().filename().string();
        entry.path = (fs::path(path) / entry.name).string();
        // From the type the listing gave where it gave one, as the Linux listing does: no stat per entry.
        std::error_code e2;
        entry.isSymbolicLink = it->is_symlink(e2);
        entry.isDirectory = !entry.isSymbolicLink && it->is_directory(e2);
        entry.isHidden = !entry.name.empty() && entry.name[0] == '.';
        entries.push_back(std::move(entry));
    }
    return entries;
}

FileAttributes SimFileSystem::attributes(const std::string& path) const {
    FileAttributes a;
    std::error_code ec;
    auto link = fs::symlink_status(path, ec);
    if (ec || !fs::exists(link)) {
        if (fs::is_symlink(link)) {
            a.isSymbolicLink = true; // a dangling link
        }
        return a;
    }
    a.isSymbolicLink = fs::is_symlink(link);
    auto status = fs::status(path, ec);
    if (ec) {
        return a;
    }
    a.exists = true;
    a.isDirectory = fs::is_directory(status);
    a.isRegularFile = fs::is_regular_file(status);
    auto perms = status.permissions();
    a.permissions = static_cast<std::uint32_t>(perms) & 07777;
    a.isExecutable =
        (perms & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) != fs::perms::none;
    if (a.isRegularFile) {
        a.size = fs::file_size(path, ec);
    }
    auto time = fs::last_write_time(path, ec);
    if (!ec) {
        a.modified = std::chrono::file_clock::to_sys(time);
    }
    return a;
}

std::optional<std::string> SimFileSystem::resolveSymbolicLinks(const std::string& path) const {
    std::error_code ec;
    auto resolved = fs::canonical(path, ec);
    if (ec) {
        return std::nullopt;
    }
    return resolved.string();
}

std::optional<std::string> SimFileSystem::readFile(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    std::string contents = ss.str();
    bytesRead_ += contents.size();
    return contents;
}

std::optional<std::string> SimFileSystem::readFilePrefix(const std::string& path,
                                                         std::size_t maxBytes) const {
    // Only regular files: opening a pipe would wait for a writer.
    std::error_code ec;
    if (!fs::is_regular_file(fs::status(path, ec)) || ec) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string contents;
    char buffer[65536];
    while (contents.size() < maxBytes && in) {
        const std::size_t wanted = std::min(sizeof buffer, maxBytes - contents.size());
        in.read(buffer, static_cast<std::streamsize>(wanted));
        contents.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        return std::nullopt;
    }
    bytesRead_ += contents.size();
    return contents;
}

bool SimFileSystem::writeFileAtomically(const std::string& path, const std::string& contents) {
    auto temp = path + ".velto-tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out << contents;
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool SimFileSystem::createDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return !ec && fs::is_directory(path, ec);
}

bool SimFileSystem::setPermissions(const std::string& path, std::uint32_t permissions) {
    std::error_code ec;
    fs::permissions(path, static_cast<fs::perms>(permissions), fs::perm_options::replace, ec);
    return !ec;
}

bool SimFileSystem::removeFile(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec) && !ec;
}

bool SimFileSystem::moveItem(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

} // namespace velto
