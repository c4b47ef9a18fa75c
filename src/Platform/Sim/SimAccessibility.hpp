#pragma once
// The simulated accessibility service: whether the program is trusted, and the tree of each application,
// built by the test from SimAXElement. Thread-safe.

#include "Platform/Accessibility.hpp"
#include "Platform/Sim/SimAXElement.hpp"

#include <map>
#include <memory>
#include <mutex>

namespace velto {

class SimAccessibility final : public Accessibility {
public:
    bool isProcessTrusted() const override;
    bool requestTrust() override;
    AXElement applicationElement(int processIdentifier) override;

    void setTrusted(bool trusted);
    void setApplicationElement(int processIdentifier, std::shared_ptr<SimAXElement> element);
    std::size_t trustRequests() const;

private:
    mutable std::mutex mutex_;
    bool trusted_ = true;
    std::size_t requests_ = 0;
    std::map<int, std::shared_ptr<SimAXElement>> apps_;
};

} // namespace velto
