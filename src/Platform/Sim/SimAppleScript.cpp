#include "Platform/Sim/SimAppleScript.hpp"

namespace velto {

std::optional<std::string> SimAppleScript::run(const std::string& source) {
    std::function<std::optional<std::string>(const std::string&)> handler;
    {
        std::lock_guard lock(mutex_);
        sources_.push_back(source);
        if (!available_) {
            return std::nullopt;
        }
        if (auto it = results_.find(source); it != results_.end()) {
            return it->second;
        }
        handler = handler_;
    }
    if (handler) {
        return handler(source);
    }
    return std::string();
}

void SimAppleScript::setResult(const std::string& source, std::optional<std::string> result) {
    std::lock_guard lock(mutex_);
    results_[source] = std::move(result);
}

void SimAppleScript::setHandler(std::function<std::optional<std::string>(const std::string&)> handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

std::vector<std::string> SimAppleScript::sources() const {
    std::lock_guard lock(mutex_);
    return sources_;
}

} // namespace velto
