#pragma once
// One element of a simulated accessibility tree: attribute values and action results the test sets; every
// call is recorded, and the element can be made to stop answering (as a hung application does).
// Thread-safe.

#include "Platform/Accessibility.hpp"

#include <functional>
#include <map>
#include <mutex>

namespace velto {

class SimAXElement final : public AccessibilityElement {
public:
    explicit SimAXElement(int pid) : pid_(pid) {}

    AXError copyAttributeValues(const std::vector<std::string>& names, std::vector<AXValue>& values) override;
    AXError copyAttributeValue(const std::string& name, AXValue& value) override;
    AXError setAttributeValue(const std::string& name, const AXValue& value) override;
    AXError performAction(const std::string& action) override;
    void setMessagingTimeout(double seconds) override;
    int processIdentifier() const override { return pid_; }

    // --- Scripting -----------------------------------------------------------------------------------
    SimAXElement& set(const std::string& name, AXValue value);
    SimAXElement& setChildren(const std::vector<std::shared_ptr<SimAXElement>>& children);
    // The result of an action (success by default for AXPress and AXRaise).
    void setActionResult(const std::string& action, AXError result);
    // Every call answers this error (cannotComplete: the application stopped answering).
    void setFailure(std::optional<AXError> failure);
    // Called on every message, for tests that move time or change the tree mid-walk.
    void setOnMessage(std::function<void(const std::string&)> onMessage);

    // --- Inspection ----------------------------------------------------------------------------------
    std::vector<std::string> performedActions() const;
    std::vector<std::pair<std::string, AXValue>> writtenAttributes() const;
    std::optional<double> messagingTimeout() const;
    std::size_t messageCount() const;

private:
    void message(const std::string& what);
    int pid_;
    mutable std::mutex mutex_;
    std::map<std::string, AXValue> attributes_;
    std::map<std::string, AXError> actionResults_;
    std::optional<AXError> failure_;
    std::function<void(const std::string&)> onMessage_;
    std::vector<std::string> performed_;
    std::vector<std::pair<std::string, AXValue>> written_;
    std::optional<double> timeout_;
    std::size_t messages_ = 0;
};

} // namespace velto
