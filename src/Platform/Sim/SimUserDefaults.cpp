#include "Platform/Sim/SimUserDefaults.hpp"

namespace velto {

std::optional<PropertyValue> SimUserDefaults::object(const std::string& key) const {
    if (auto it = stored_.find(key); it != stored_.end()) {
        return it->second;
    }
    if (auto it = registered_.find(key); it != registered_.end()) {
        return it->second;
    }
    return std::nullopt;
}

void SimUserDefaults::set(const std::string& key, const PropertyValue& value) {
    stored_[key] = value;
    ++writes_;
}

void SimUserDefaults::remove(const std::string& key) {
    stored_.erase(key);
    ++writes_;
}

void SimUserDefaults::registerDefaults(const PropertyDictionary& defaults) {
    for (const auto& [key, value] : defaults) {
        registered_[key] = value;
    }
}

std::optional<PropertyValue> SimUserDefaults::object(const std::string& domain,
                                                     const std::string& key) const {
    auto d = domains_.find(domain);
    if (d == domains_.end()) {
        return std::nullopt;
    }
    auto it = d->second.find(key);
    if (it == d->second.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::optional<PropertyValue> SimUserDefaults::storedValue(const std::string& key) const {
    auto it = stored_.find(key);
    if (it == stored_.end()) {
        return std::nullopt;
    }
    return it->second;
}

void SimUserDefaults::setDomainValue(const std::string& domain, const std::string& key,
                                     const PropertyValue& value) {
    domains_[domain][key] = value;
}

} // namespace velto
