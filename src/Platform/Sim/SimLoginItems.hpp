#pragma once
// The simulated login item: its status and how often it was registered. Test thread only.

#include "Platform/LoginItems.hpp"

#include <optional>
#include <string>

namespace velto {

class SimLoginItems final : public LoginItems {
public:
    LoginItemStatus status() const override { return statusValue; }
    std::optional<std::string> registerItem() override;
    std::optional<std::string> unregisterItem() override;
    LoginItemStatus statusValue = LoginItemStatus::notRegistered;
    std::optional<std::string> failure; // when set, register and unregister fail with it
    int registrations = 0;
    int unregistrations = 0;
};

} // namespace velto
