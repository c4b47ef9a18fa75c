#include "Platform/Linux/MimeAssociations.hpp"

#include "Platform/Linux/PosixFiles.hpp"

#include <cstdlib>
#include <set>
#include <sstream>

#include <QMimeDatabase>
#include <QString>
#include <QUrl>

namespace velto {

namespace {

constexpr std::size_t maximumListSize = 1u << 20;

std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

std::vector<std::string> absoluteFolders(const std::string& value) {
    std::vector<std::string> folders;
    std::stringstream stream(value);
    std::string folder;
    while (std::getline(stream, folder, ':')) {
        if (!folder.empty() && folder.front() == '/') {
            folders.push_back(folder);
        }
    }
    return folders;
}

std::vector<std::string> semicolonList(const std::string& value) {
    return DesktopEntry::splitList(value);
}

// The values of one key in one group of a list file; empty when absent.
std::vector<std::string> valuesOf(const std::string& bytes, const std::string& group,
                                  const std::string& key) {
    std::stringstream stream(bytes);
    std::string line;
    bool inGroup = false;
    while (std::getline(stream, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            inGroup = line == "[" + group + "]";
            continue;
        }
        const auto equals = line.find('=');
        if (!inGroup || equals == std::string::npos) {
            continue;
        }
        auto name = line.substr(0, equals);
        while (!name.empty() && name.back() == ' ') {
            name.pop_back();
        }
        if (name == key) {
            auto value = line.substr(equals + 1);
            while (!value.empty() && value.front() == ' ') {
                value.erase(value.begin());
            }
            return semicolonList(value);
        }
    }
    return {};
}

} // namespace

std::vector<std::string> MimeAssociations::listFiles() {
    const auto home = environmentValue("HOME").value_or("");
    auto configHome = environmentValue("XDG_CONFIG_HOME").value_or(home + "/.config");
    auto dataHome = environmentValue("XDG_DATA_HOME").value_or(home + "/.local/share");
    std::vector<std::string> configFolders{configHome};
    for (auto& folder : absoluteFolders(environmentValue("XDG_CONFIG_DIRS").value_or("/etc/xdg"))) {
        configFolders.push_back(folder);
    }
    std::vector<std::string> folders = configFolders;
    folders.push_back(dataHome + "/applications");
    for (auto& folder :
         absoluteFolders(environmentValue("XDG_DATA_DIRS").value_or("/usr/local/share:/usr/share"))) {
        folders.push_back(folder + "/applications");
    }
    std::vector<std::string> desktops;
    for (auto& name : semicolonList(environmentValue("XDG_CURRENT_DESKTOP").value_or(""))) {
        // A desktop's name makes part of a file name: nothing that leads elsewhere.
        if (name.find('/') == std::string::npos && name != "." && name != "..") {
            std::string lower;
            for (char c : name) {
                lower.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
            }
            desktops.push_back(lower);
        }
    }
    std::vector<std::string> files;
    for (const auto& folder : folders) {
        for (const auto& desktop : desktops) {
            files.push_back(folder + "/" + desktop + "-mimeapps.list");
        }
        files.push_back(folder + "/mimeapps.list");
    }
    return files;
}

const DesktopApplication* MimeAssociations::defaultApplication(const std::string& mimeType,
                                                               const DesktopApplications& applications,
                                                               const std::vector<std::string>& lists) {
    if (mimeType.empty()) {
        return nullptr;
    }
    std::vector<std::string> contents;
    for (const auto& list : lists) {
        if (auto bytes = PosixFiles::read(list, maximumListSize)) {
            contents.push_back(std::move(*bytes));
        }
    }
    std::set<std::string> removed;
    // The first installed application a group names, the lists in order; each list's removals hold for the
    // lists after it.
    auto firstInstalled = [&](const char* group) -> const DesktopApplication* {
        removed.clear();
        for (const auto& bytes : contents) {
            for (const auto& id : valuesOf(bytes, group, mimeType)) {
                if (removed.count(id) == 0) {
                    if (auto* application = applications.withId(id)) {
                        return application;
                    }
                }
            }
            for (const auto& id : valuesOf(bytes, "Removed Associations", mimeType)) {
                removed.insert(id.ends_with(".desktop") ? id.substr(0, id.size() - 8) : id);
                removed.insert(id);
            }
        }
        return nullptr;
    };
    for (const char* group : {"Default Applications", "Added Associations"}) {
        if (auto* application = firstInstalled(group)) {
            return application;
        }
    }
    for (const auto& application : applications.all()) {
        if (removed.count(application.id) || removed.count(application.id + ".desktop")) {
            continue;
        }
        for (const auto& type : application.entry.mimeTypes) {
            if (type == mimeType) {
                return &application;
            }
        }
    }
    return nullptr;
}

std::string MimeAssociations::typeOf(const std::string& target) {
    if (!target.empty() && target.front() == '/') {
        static const QMimeDatabase database;
        const auto type = database.mimeTypeForFile(QString::fromStdString(target));
        return type.isValid() && !type.isDefault() ? type.name().toStdString() : std::string();
    }
    const auto colon = target.find(':');
    if (colon == std::string::npos || colon == 0) {
        return {};
    }
    std::string scheme;
    for (char c : target.substr(0, colon)) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '+' || c == '-' || c == '.';
        if (!allowed) {
            return {};
        }
        scheme.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    if (scheme == "file") {
        const auto path = QUrl(QString::fromStdString(target)).toLocalFile().toStdString();
        return !path.empty() && path.front() == '/' ? typeOf(path) : std::string();
    }
    return "x-scheme-handler/" + scheme;
}

} // namespace velto
