#include "Platform/Linux/LinuxUserDefaults.hpp"

#include "Platform/Linux/PosixFiles.hpp"
#include "Platform/Linux/PropertyListCoding.hpp"

#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fmt/format.h>

namespace velto {

namespace {

// No defaults file of this program comes anywhere near this; a larger one is not ours.
constexpr std::size_t maximumFileSize = 16u << 20;

struct DomainFile {
    enum class State {
        read,       // read whole and decoded: dictionary holds it
        missing,    // no file: the domain is empty
        corrupt,    // read whole (or over the size cap) and no dictionary: the file is not worth keeping
        unreadable, // could not be read now (descriptors exhausted, I/O error, permission): keep it
    };
    State state = State::missing;
    PropertyDictionary dictionary;
};

DomainFile readDomainFile(const std::string& path) {
    auto bytes = PosixFiles::read(path, maximumFileSize);
    if (!bytes) {
        switch (errno) {
        case ENOENT:
        case ENOTDIR:
            return {DomainFile::State::missing, {}};
        case EFBIG:
            return {DomainFile::State::corrupt, {}};
        default:
            return {DomainFile::State::unreadable, {}};
        }
    }
    auto value = PropertyListCoding::decode(*bytes);
    if (!value || !value->isDictionary()) {
        return {DomainFile::State::corrupt, {}};
    }
    return {DomainFile::State::read, std::move(std::get<PropertyDictionary>(value->value))};
}

// An exclusive lock on the folder for as long as the object lives, so that instances writing the same
// domain at once (the old one still quitting during a relaunch) take turns at read, merge and replace.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) {
            return;
        }
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool isHeld() const { return fd_ >= 0; }

private:
    int fd_;
};

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// Moves an unusable file out of the way under a name no other file has.
bool setAside(const std::string& path) {
    const std::string base = path + ".corrupt-" + utcStamp();
    for (int n = 1; n < 1000; ++n) {
        std::string candidate = n == 1 ? base : fmt::format("{}-{}", base, n);
        if (PosixFiles::renameNoReplace(path, candidate)) {
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

} // namespace

LinuxUserDefaults::LinuxUserDefaults(std::string folder, std::string standardDomain)
    : folder_(std::move(folder)), standardDomain_(std::move(standardDomain)) {
    load();
}

std::string LinuxUserDefaults::domainPath(const std::string& domain) const {
    if (domain.empty() || domain.size() > 200 || domain.front() == '.' ||
        domain.find_first_of(std::string("/\0", 2)) != std::string::npos) {
        return {};
    }
    return folder_ + "/" + domain + ".plist";
}

void LinuxUserDefaults::load() {
    const std::string path = domainPath(standardDomain_);
    if (path.empty()) {
        writable_ = false;
        return;
    }
    PosixFiles::removeAbandonedTemporaries(path);
    auto file = readDomainFile(path);
    switch (file.state) {
    case DomainFile::State::read:
        stored_ = std::move(file.dictionary);
        break;
    case DomainFile::State::missing:
        break;
    case DomainFile::State::corrupt:
        if (!setAside(path)) {
            // Writing now would replace the only copy of whatever the file holds.
            writable_ = false;
        }
        break;
    case DomainFile::State::unreadable:
        // The file may well be good; this run goes on with defaults and leaves it alone.
        writable_ = false;
        break;
    }
}

void LinuxUserDefaults::persist() {
    unsaved_ = true;
    if (!writable_ || !PosixFiles::createDirectories(folder_, 0700)) {
        return;
    }
    FolderLock lock(folder_);
    if (!lock.isHeld()) {
        return;
    }
    const std::string path = domainPath(standardDomain_);
    // What is on disk now, with the keys this process changed laid over it: another instance's changes to
    // other keys stay.
    auto file = readDomainFile(path);
    PropertyDictionary merged;
    switch (file.state) {
    case DomainFile::State::read:
        merged = std::move(file.dictionary);
        for (const auto& key : changed_) {
            if (auto it = stored_.find(key); it != stored_.end()) {
                merged.insert_or_assign(key, it->second);
            } else {
                merged.erase(key);
            }
        }
        break;
    case DomainFile::State::missing:
        merged = stored_;
        break;
    case DomainFile::State::corrupt:
        if (!setAside(path)) {
            writable_ = false;
            return;
        }
        merged = stored_;
        break;
    case DomainFile::State::unreadable:
        return;
    }
    auto xml = PropertyListCoding::encodeXML(PropertyValue(std::move(merged)));
    // A file the next start could not read would be set aside there, taking every setting with it; check
    // before it replaces a good one.
    if (!xml || !PropertyListCoding::decode(*xml)) {
        return;
    }
    if (PosixFiles::writeAtomically(path, *xml)) {
        unsaved_ = false;
        changed_.clear();
    }
}

std::optional<PropertyValue> LinuxUserDefaults::object(const std::string& key) const {
    VELTO_CHECK_SEQUENCE(sequence_);
    if (auto it = stored_.find(key); it != stored_.end()) {
        return it->second;
    }
    if (auto it = registered_.find(key); it != registered_.end()) {
        return it->second;
    }
    return std::nullopt;
}

void LinuxUserDefaults::set(const std::string& key, const PropertyValue& value) {
    // A value the file cannot hold (a text with U+0000, invalid UTF-8) would either come back changed or
    // stop every later write; it is refused and the key keeps what it had.
    if (!PropertyListCoding::isEncodable(value) ||
        !PropertyListCoding::isEncodable(PropertyDictionary{{key, 0}})) {
        return;
    }
    VELTO_CHECK_SEQUENCE(sequence_);
    auto it = stored_.find(key);
    if (it != stored_.end() && it->second == value && !unsaved_) {
        return;
    }
    stored_.insert_or_assign(key, value);
    changed_.insert(key);
    persist();
}

void LinuxUserDefaults::remove(const std::string& key) {
    VELTO_CHECK_SEQUENCE(sequence_);
    if (stored_.erase(key) == 0 && !unsaved_) {
        return;
    }
    changed_.insert(key);
    persist();
}

void LinuxUserDefaults::registerDefaults(const PropertyDictionary& defaults) {
    VELTO_CHECK_SEQUENCE(sequence_);
    for (const auto& [key, value] : defaults) {
        registered_.insert_or_assign(key, value);
    }
}

std::optional<PropertyValue> LinuxUserDefaults::object(const std::string& domain,
                                                       const std::string& key) const {
    if (domain == standardDomain_) {
        auto it = stored_.find(key);
        return it == stored_.end() ? std::nullopt : std::optional<PropertyValue>(it->second);
    }
    const std::string path = domainPath(domain);
    if (path.empty()) {
        return std::nullopt;
    }
    auto file = readDomainFile(path);
    auto it = file.dictionary.find(key);
    if (it == file.dictionary.end()) {
        return std::nullopt;
    }
    return std::move(it->second);
}

} // namespace velto
