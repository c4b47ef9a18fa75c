#pragma once
// The simulated automation-script service: scripted results, every source recorded.
// Thread-safe (scripts run on the serial runner).

#include "Platform/AppleScriptService.hpp"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velto {

class SimAppleScript final : public AppleScriptService {
public:
    bool isAvailable() const override { return available_; }
    std::optional<std::string> run(const std::string& source) override;

    void setAvailable(bool available) { available_ = available; }
    void setResult(const std::string& source, std::optional<std::string> result);
    void setHandler(std::function<std::optional<std::string>(const std::string&)> handler);
    std::vector<std::string> sources() const;

private:
    mutable std::mutex mutex_;
    bool available_ = true;
    std::map<std::string, std::optional<std::string>> results_;
    std::function<std::optional<std::string>(const std::string&)> handler_;
    std::vector<std::string> sources_;
};

} // namespace velto
