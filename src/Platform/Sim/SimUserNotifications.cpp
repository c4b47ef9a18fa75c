#include "Platform/Sim/SimUserNotifications.hpp"

namespace velto {

void SimUserNotifications::authorizationStatus(std::function<void(NotificationAuthorization)> completion) {
    completion(status);
}

void SimUserNotifications::requestAuthorization(
    std::function<void(bool, std::optional<std::string>)> completion) {
    ++authorizationRequests;
    if (!requestError) {
        status = grantsRequest ? NotificationAuthorization::authorized : NotificationAuthorization::denied;
    }
    completion(grantsRequest && !requestError, requestError);
}

void SimUserNotifications::post(const UserNotification& notification,
                                std::function<void(std::optional<std::string>)> completion) {
    if (!postError) {
        posted.push_back(notification);
    }
    if (completion) {
        completion(postError);
    }
}

} // namespace velto
