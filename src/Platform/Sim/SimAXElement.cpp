#include "Platform/Sim/SimAXElement.hpp"

namespace velto {

void SimAXElement::message(const std::string& what) {
    std::function<void(const std::string&)> hook;
    {
        std::lock_guard lock(mutex_);
        ++messages_;
        hook = onMessage_;
    }
    if (hook) {
        hook(what);
    }
}

AXError SimAXElement::copyAttributeValues(const std::vector<std::string>& names,
                                          std::vector<AXValue>& values) {
    message("attributes");
    std::lock_guard lock(mutex_);
    if (failure_) {
        return *failure_;
    }
    values.clear();
    for (const auto& name : names) {
        auto it = attributes_.find(name);
        values.push_back(it == attributes_.end() ? AXValue{} : it->second);
    }
    return AXError::success;
}

AXError SimAXElement::copyAttributeValue(const std::string& name, AXValue& value) {
    message(name);
    std::lock_guard lock(mutex_);
    if (failure_) {
        return *failure_;
    }
    auto it = attributes_.find(name);
    if (it == attributes_.end()) {
        return AXError::noValue;
    }
    value = it->second;
    return AXError::success;
}

AXError SimAXElement::setAttributeValue(const std::string& name, const AXValue& value) {
    message("set " + name);
    std::lock_guard lock(mutex_);
    if (failure_) {
        return *failure_;
    }
    written_.emplace_back(name, value);
    attributes_[name] = value;
    return AXError::success;
}

AXError SimAXElement::performAction(const std::string& action) {
    message("action " + action);
    std::lock_guard lock(mutex_);
    if (failure_) {
        return *failure_;
    }
    performed_.push_back(action);
    auto it = actionResults_.find(action);
    return it == actionResults_.end() ? AXError::success : it->second;
}

void SimAXElement::setMessagingTimeout(double seconds) {
    std::lock_guard lock(mutex_);
    timeout_ = seconds;
}

SimAXElement& SimAXElement::set(const std::string& name, AXValue value) {
    std::lock_guard lock(mutex_);
    attributes_[name] = std::move(value);
    return *this;
}

SimAXElement& SimAXElement::setChildren(const std::vector<std::shared_ptr<SimAXElement>>& children) {
    std::vector<AXElement> elements(children.begin(), children.end());
    return set(AXName::children, AXValue{elements});
}

void SimAXElement::setActionResult(const std::string& action, AXError result) {
    std::lock_guard lock(mutex_);
    actionResults_[action] = result;
}

void SimAXElement::setFailure(std::optional<AXError> failure) {
    std::lock_guard lock(mutex_);
    failure_ = failure;
}

void SimAXElement::setOnMessage(std::function<void(const std::string&)> onMessage) {
    std::lock_guard lock(mutex_);
    onMessage_ = std::move(onMessage);
}

std::vector<std::string> SimAXElement::performedActions() const {
    std::lock_guard lock(mutex_);
    return performed_;
}

std::vector<std::pair<std::string, AXValue>> SimAXElement::writtenAttributes() const {
    std::lock_guard lock(mutex_);
    return written_;
}

std::optional<double> SimAXElement::messagingTimeout() const {
    std::lock_guard lock(mutex_);
    return timeout_;
}

std::size_t SimAXElement::messageCount() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

} // namespace velto
