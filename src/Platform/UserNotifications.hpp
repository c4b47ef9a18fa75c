#pragma once
// User notifications (banners). Completions run on the main thread.

#include <functional>
#include <optional>
#include <string>

namespace velto {

enum class NotificationAuthorization { notDetermined, denied, authorized, provisional };

struct UserNotification {
    std::string identifier;
    std::string title;
    std::string subtitle;
    std::string body;
    bool playsSound = false;
};

class UserNotifications {
public:
    virtual ~UserNotifications() = default;
    virtual void authorizationStatus(std::function<void(NotificationAuthorization)> completion) = 0;
    // Asks the user once; completion(granted, error text).
    virtual void requestAuthorization(std::function<void(bool, std::optional<std::string>)> completion) = 0;
    // completion(error text), none on success.
    virtual void post(const UserNotification& notification,
                      std::function<void(std::optional<std::string>)> completion = {}) = 0;
};

} // namespace velto
