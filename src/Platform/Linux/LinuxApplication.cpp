#include "Platform/Linux/LinuxApplication.hpp"

#include <QCoreApplication>
#include <map>

namespace velto {

std::optional<std::string> LinuxApplication::infoValue(const std::string& key) const {
    static const std::map<std::string, std::string> info = {
        {"CFBundleIdentifier", identifier},
        {"CFBundleName", "Velto"},
        {"CFBundleShortVersionString", version},
    };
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
