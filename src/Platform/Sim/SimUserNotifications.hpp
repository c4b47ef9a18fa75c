#pragma once
// Simulated notifications: scripted authorization, every posted notification recorded.
// Test thread only.

#include "Platform/UserNotifications.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velto {

class SimUserNotifications final : public UserNotifications {
public:
    void authorizationStatus(std::function<void(NotificationAuthorization)> completion) override;
    void requestAuthorization(std::function<void(bool, std::optional<std::string>)> completion) override;
    void post(const UserNotification& notification,
              std::function<void(std::optional<std::string>)> completion) override;

    NotificationAuthorization status = NotificationAuthorization::authorized;
    bool grantsRequest = true;
    std::optional<std::string> requestError;
    std::optional<std::string> postError;
    int authorizationRequests = 0;
    std::vector<UserNotification> posted;
};

} // namespace velto
