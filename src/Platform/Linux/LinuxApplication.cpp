#include "Platform/Linux/LinuxApplication.hpp"

#include <QCoreApplication>
#include <map>

namespace velto {

const char* const LinuxApplication::version = VELTO_VERSION;

std::optional<std::string> LinuxApplication::infoValue(const std::string& key) const {
    static const std::map<std::string, std::string> info = [] {
        std::map<std::string, std::string> values = {
            {"CFBundleIdentifier", identifier},
            {"CFBundleName", "Velto"},
            {"CFBundleShortVersionString", version},
        };
        // A build without a feed has no address at all, rather than an empty one.
        if (std::string feed = VELTO_UPDATE_FEED_URL; !feed.empty()) {
            values.emplace("UpdateFeedURL", std::move(feed));
        }
        return values;
    }();
    auto it = info.find(key);
    if (it == info.end()) {
        return std::nullopt;
    }
    return it->second;
}

void LinuxApplication::terminate() {
    if (QCoreApplication::instance()) {
        QCoreApplication::quit();
    }
}

} // namespace velto
