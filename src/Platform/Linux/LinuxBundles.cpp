#include "Platform/Linux/LinuxBundles.hpp"

#include "Platform/Linux/PosixFiles.hpp"
#include "Platform/Linux/PropertyListCoding.hpp"

namespace velto {

namespace {
constexpr std::size_t maximumPropertyListSize = 64u << 20;
}

std::optional<PropertyDictionary> LinuxBundles::infoDictionary(const std::string& bundlePath) const {
    if (bundlePath.empty()) {
        return std::nullopt;
    }
    std::string folder = bundlePath;
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    auto value = readPropertyList(folder + "/Contents/Info.plist");
    if (!value || !value->isDictionary()) {
        return std::nullopt;
    }
    return std::move(*value->asDictionary());
}

std::optional<PropertyValue> LinuxBundles::readPropertyList(const std::string& path) const {
    auto bytes = PosixFiles::read(path, maximumPropertyListSize);
    if (!bytes) {
        return std::nullopt;
    }
    return PropertyListCoding::decode(*bytes);
}

} // namespace velto
