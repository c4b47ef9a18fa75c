#include "Platform/Sim/SimBundles.hpp"

namespace velto {

std::optional<PropertyDictionary> SimBundles::infoDictionary(const std::string& bundlePath) const {
    const Bundles* fallback;
    {
        std::lock_guard lock(mutex_);
        if (auto it = infos_.find(bundlePath); it != infos_.end()) {
            return it->second;
        }
        fallback = fallback_;
    }
    return fallback ? fallback->infoDictionary(bundlePath) : std::nullopt;
}

std::optional<Bundles::Stamp> SimBundles::infoDictionaryStamp(const std::string& bundlePath) const {
    const Bundles* fallback;
    {
        std::lock_guard lock(mutex_);
        if (infos_.count(bundlePath)) {
            return std::nullopt;
        }
        fallback = fallback_;
    }
    return fallback ? fallback->infoDictionaryStamp(bundlePath) : std::nullopt;
}

std::optional<PropertyDictionary> SimBundles::localizedInfoDictionary(const std::string& bundlePath) const {
    const Bundles* fallback;
    {
        std::lock_guard lock(mutex_);
        if (auto it = localizedInfos_.find(bundlePath); it != localizedInfos_.end()) {
            return it->second;
        }
        fallback = fallback_;
    }
    return fallback ? fallback->localizedInfoDictionary(bundlePath) : std::nullopt;
}

std::optional<PropertyValue> SimBundles::readPropertyList(const std::string& path) const {
    const Bundles* fallback;
    {
        std::lock_guard lock(mutex_);
        fallback = fallback_;
    }
    return fallback ? fallback->readPropertyList(path) : std::nullopt;
}

void SimBundles::setInfoDictionary(const std::string& bundlePath, PropertyDictionary info) {
    std::lock_guard lock(mutex_);
    infos_[bundlePath] = std::move(info);
}

void SimBundles::setLocalizedInfoDictionary(const std::string& bundlePath, PropertyDictionary strings) {
    std::lock_guard lock(mutex_);
    localizedInfos_[bundlePath] = std::move(strings);
}

void SimBundles::setFallback(const Bundles* real) {
    std::lock_guard lock(mutex_);
    fallback_ = real;
}

} // namespace velto
