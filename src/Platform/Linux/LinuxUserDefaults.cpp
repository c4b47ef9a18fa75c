#include "Platform/Linux/LinuxUserDefaults.hpp"

#include "Platform/Linux/PosixFiles.hpp"
#include "Platform/Linux/PropertyListCoding.hpp"

#include <cerrno>
#include <ctime>

#include <fmt/format.h>

namespace velto {

namespace {

// No defaults file of this program comes anywhere near this; a larger one is not ours.
constexpr std::size_t maximumFileSize = 64u << 20;

std::optional<PropertyDictionary> readDomainFile(const std::string& path, bool* missing) {
    auto bytes = PosixFiles::read(path, maximumFileSize);
    if (!bytes) {
        if (missing) {
            *missing = errno == ENOENT || errno == ENOTDIR;
        }
        return std::nullopt;
    }
    if (missing) {
        *missing = false;
    }
    auto value = PropertyListCoding::decode(*bytes);
    if (!value || !value->isDictionary()) {
        return std::nullopt;
    }
    return std::move(*value->asDictionary());
}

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
    bool missing = false;
    if (auto dictionary = readDomainFile(path, &missing)) {
        stored_ = std::move(*dictionary);
        return;
    }
    if (missing) {
        return;
    }
    if (!setAside(path)) {
        // Writing now would replace the only copy of whatever the file holds.
        writable_ = false;
    }
}

void LinuxUserDefaults::persist() {
    unsaved_ = true;
    if (!writable_) {
        return;
    }
    auto xml = PropertyListCoding::encodeXML(PropertyValue(stored_));
    // A file the next start could not read would be set aside there, taking every setting with it; check
    // before it replaces a good one.
    if (!xml || !PropertyListCoding::decode(*xml) || !PosixFiles::createDirectories(folder_, 0700)) {
        return;
    }
    if (PosixFiles::writeAtomically(domainPath(standardDomain_), *xml)) {
        unsaved_ = false;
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
    VELTO_CHECK_SEQUENCE(sequence_);
    auto it = stored_.find(key);
    if (it != stored_.end() && it->second == value && !unsaved_) {
        return;
    }
    stored_.insert_or_assign(key, value);
    persist();
}

void LinuxUserDefaults::remove(const std::string& key) {
    VELTO_CHECK_SEQUENCE(sequence_);
    if (stored_.erase(key) == 0 && !unsaved_) {
        return;
    }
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
    auto dictionary = readDomainFile(path, nullptr);
    if (!dictionary) {
        return std::nullopt;
    }
    auto it = dictionary->find(key);
    if (it == dictionary->end()) {
        return std::nullopt;
    }
    return std::move(it->second);
}

} // namespace velto
