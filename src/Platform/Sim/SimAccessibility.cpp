#include "Platform/Sim/SimAccessibility.hpp"

namespace velto {

bool SimAccessibility::isProcessTrusted() const {
    std::lock_guard lock(mutex_);
    return trusted_;
}

bool SimAccessibility::requestTrust() {
    std::lock_guard lock(mutex_);
    ++requests_;
    return trusted_;
}

AXElement SimAccessibility::applicationElement(int processIdentifier) {
    std::lock_guard lock(mutex_);
    auto it = apps_.find(processIdentifier);
    if (it == apps_.end()) {
        // An application without accessibility support answers nothing.
        auto empty = std::make_shared<SimAXElement>(processIdentifier);
        empty->setFailure(AXError::cannotComplete);
        return empty;
    }
    return it->second;
}

void SimAccessibility::setTrusted(bool trusted) {
    std::lock_guard lock(mutex_);
    trusted_ = trusted;
}

void SimAccessibility::setApplicationElement(int processIdentifier, std::shared_ptr<SimAXElement> element) {
    std::lock_guard lock(mutex_);
    apps_[processIdentifier] = std::move(element);
}

std::size_t SimAccessibility::trustRequests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

} // namespace velto
