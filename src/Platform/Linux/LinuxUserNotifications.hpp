#pragma once
// Notifications through the desktop's notification service (org.freedesktop.Notifications) on the session
// bus. They count as authorized only while a notification service answers there: the authorization is asked
// of the service (through the completion) every time, never cached. Completions run on the main thread. Main
// thread only; owned by the platform.

#include "Base/SequenceChecker.hpp"
#include "Platform/UserNotifications.hpp"

#include <memory>

class QObject;
class QDBusConnection;

namespace velto {

class LinuxUserNotifications final : public UserNotifications {
public:
    LinuxUserNotifications();
    // On this bus instead of the process's session bus.
    explicit LinuxUserNotifications(const QDBusConnection& bus);
    ~LinuxUserNotifications() override;
    LinuxUserNotifications(const LinuxUserNotifications&) = delete;
    LinuxUserNotifications& operator=(const LinuxUserNotifications&) = delete;

    void authorizationStatus(std::function<void(NotificationAuthorization)> completion) override;
    void requestAuthorization(std::function<void(bool, std::optional<std::string>)> completion) override;
    // Texts are sent as plain text: where the service reads markup, they are escaped first.
    void post(const UserNotification& notification,
              std::function<void(std::optional<std::string>)> completion = {}) override;

    // The body as the service must be sent it.
    static std::string escapedForMarkup(const std::string& text);

private:
    SequenceChecker sequence_;
    bool hasBus() const;
    // Calls answer(true) when a notification service answers on the bus.
    void whenServiceAnswers(std::function<void(bool)> answer);
    void send(const UserNotification& notification, bool markup,
              std::function<void(std::optional<std::string>)> completion);

    std::unique_ptr<QDBusConnection> bus_;
    std::unique_ptr<QObject> context_; // the calls in flight answer to it; gone with this object
};

} // namespace velto
