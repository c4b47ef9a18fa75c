#pragma once
// Simulated bundle reading. Thread-safe (folder scans run on the runners).

#include "Platform/Bundles.hpp"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velto {

// Bundles answered from dictionaries the test registers per path; a real reader may be put behind it.
class SimBundles final : public Bundles {
public:
    std::optional<PropertyDictionary> infoDictionary(const std::string& bundlePath) const override;
    std::optional<PropertyDictionary> localizedInfoDictionary(const std::string& bundlePath) const override;
    // The fallback's; none for a scripted dictionary, which is in memory anyway.
    std::optional<Stamp> infoDictionaryStamp(const std::string& bundlePath) const override;
    std::optional<PropertyValue> readPropertyList(const std::string& path) const override;
    std::vector<std::string> platformApplicationPaths() const override { return platformPaths; }
    std::vector<std::string> platformApplicationFolders() const override { return platformFolders; }

    // Scripted answers; a path without one goes to the fallback reader, when there is one.
    void setInfoDictionary(const std::string& bundlePath, PropertyDictionary info);
    void setLocalizedInfoDictionary(const std::string& bundlePath, PropertyDictionary strings);
    void setFallback(const Bundles* real);
    std::vector<std::string> platformPaths;
    std::vector<std::string> platformFolders;

private:
    mutable std::mutex mutex_;
    std::map<std::string, PropertyDictionary> infos_;
    std::map<std::string, PropertyDictionary> localizedInfos_;
    const Bundles* fallback_ = nullptr;
};

} // namespace velto
