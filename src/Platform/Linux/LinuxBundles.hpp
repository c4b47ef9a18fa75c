#pragma once
// Application bundles: a ".app" folder's Contents/Info.plist, binary or XML. Desktop entries are not
// presented yet, so there are no further application paths. Stateless; any thread; owned by the platform.

#include "Platform/Bundles.hpp"

namespace velto {

class LinuxBundles final : public Bundles {
public:
    std::optional<PropertyDictionary> infoDictionary(const std::string& bundlePath) const override;
    // Files larger than any property list the program reads (64 MiB) are refused unread.
    std::optional<PropertyValue> readPropertyList(const std::string& path) const override;
    std::vector<std::string> platformApplicationPaths() const override { return {}; }
};

} // namespace velto
