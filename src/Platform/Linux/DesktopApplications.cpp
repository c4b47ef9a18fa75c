#include "Platform/Linux/DesktopApplications.hpp"

#include "Platform/Linux/PosixFiles.hpp"

namespace velto {

namespace {

constexpr std::size_t maximumEntrySize = 1u << 20;
constexpr std::string_view suffix = ".desktop";

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string DesktopApplications::idOfPath(const std::string& path) {
    std::string relative = path;
    if (auto at = path.rfind("/applications/"); at != std::string::npos) {
        relative = path.substr(at + std::string_view("/applications/").size());
        for (char& c : relative) {
            if (c == '/') {
                c = '-';
            }
        }
    } else if (auto slash = path.rfind('/'); slash != std::string::npos) {
        relative = path.substr(slash + 1);
    }
    if (relative.ends_with(suffix)) {
        relative.resize(relative.size() - suffix.size());
    }
    return relative;
}

DesktopApplications DesktopApplications::read(const std::vector<std::string>& paths) {
    DesktopApplications result;
    for (const auto& path : paths) {
        auto bytes = PosixFiles::read(path, maximumEntrySize);
        if (!bytes) {
            continue;
        }
        if (auto entry = DesktopEntry::parse(*bytes)) {
            result.applications_.push_back({idOfPath(path), path, std::move(*entry)});
        }
    }
    return result;
}

const DesktopApplication* DesktopApplications::withId(std::string_view id) const {
    if (id.ends_with(suffix)) {
        id.remove_suffix(suffix.size());
    }
    for (const auto& application : applications_) {
        if (application.id == id) {
            return &application;
        }
    }
    return nullptr;
}

const DesktopApplication* DesktopApplications::forWindowClass(std::string_view instanceName,
                                                              std::string_view className) const {
    std::vector<std::string_view> names;
    for (auto name : {className, instanceName}) {
        if (!name.empty()) {
            names.push_back(name);
        }
    }
    if (names.empty()) {
        return nullptr;
    }
    for (const auto& application : applications_) {
        const auto& wmClass = application.entry.startupWMClass;
        for (auto name : names) {
            if (wmClass && *wmClass == name) {
                return &application;
            }
        }
    }
    for (auto name : names) {
        for (const auto& application : applications_) {
            if (equalIgnoringAsciiCase(application.id, name)) {
                return &application;
            }
        }
    }
    for (auto name : names) {
        for (const auto& application : applications_) {
            const auto& id = application.id;
            if (id.size() > name.size() && id[id.size() - name.size() - 1] == '.' &&
                equalIgnoringAsciiCase(std::string_view(id).substr(id.size() - name.size()), name)) {
                return &application;
            }
        }
    }
    return nullptr;
}

} // namespace velto
