#pragma once
// User defaults in memory: the standard domain, its registration layer, and other domains that tests fill.
// Test thread only.

#include "Platform/UserDefaults.hpp"

#include <map>

namespace velto {

class SimUserDefaults final : public UserDefaults {
public:
    using UserDefaults::object;
    std::optional<PropertyValue> object(const std::string& key) const override;
    void set(const std::string& key, const PropertyValue& value) override;
    void remove(const std::string& key) override;
    void registerDefaults(const PropertyDictionary& defaults) override;
    std::optional<PropertyValue> object(const std::string& domain, const std::string& key) const override;

    // Inspection and scripting.
    const PropertyDictionary& stored() const { return stored_; }
    const PropertyDictionary& registered() const { return registered_; }
    std::optional<PropertyValue> storedValue(const std::string& key) const;
    void setDomainValue(const std::string& domain, const std::string& key, const PropertyValue& value);
    std::size_t writeCount() const { return writes_; }

private:
    PropertyDictionary stored_;
    PropertyDictionary registered_;
    std::map<std::string, PropertyDictionary> domains_;
    std::size_t writes_ = 0;
};

} // namespace velto
