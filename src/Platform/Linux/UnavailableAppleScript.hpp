#pragma once
// Automation scripts have no counterpart on this desktop: never available.
// Any thread; owned by the platform.

#include "Platform/AppleScriptService.hpp"

#include <optional>
#include <string>

namespace velto {

class UnavailableAppleScript final : public AppleScriptService {
public:
    bool isAvailable() const override { return false; }
    std::optional<std::string> run(const std::string&) override { return std::nullopt; }
};

} // namespace velto
