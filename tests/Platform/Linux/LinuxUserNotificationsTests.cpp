#include "Platform/Linux/LinuxUserNotifications.hpp"

#include "Platform/Linux/DBusTestServices.hpp"
#include "Platform/Linux/LinuxTestSupport.hpp"

#include <gtest/gtest.h>

#include <optional>

using namespace velto;
using namespace velto::test;

namespace {

std::optional<NotificationAuthorization> statusOn(LinuxUserNotifications& notifications) {
    std::optional<NotificationAuthorization> status;
    notifications.authorizationStatus([&](NotificationAuthorization s) { status = s; });
    processEventsUntil([&] { return status.has_value(); });
    return status;
}

} // namespace

TEST(LinuxUserNotificationsTest, AuthorizedOnlyWhileANotificationServiceAnswers) {
    PrivateBus bus;
    {
        // A bus, but nobody showing notifications on it.
        LinuxUserNotifications notifications(bus.connect());
        EXPECT_EQ(statusOn(notifications), std::optional(NotificationAuthorization::denied));
        std::optional<bool> granted;
        std::optional<std::string> error;
        notifications.requestAuthorization([&](bool g, std::optional<std::string> e) {
            granted = g;
            error = e;
        });
        processEventsUntil([&] { return granted.has_value(); });
        EXPECT_EQ(granted, std::optional(false));
        EXPECT_EQ(error, std::optional<std::string>("No notification service is available."));
    }
    DBusMock daemon(bus, false, {"--template", "notification_daemon"});
    LinuxUserNotifications notifications(bus.connect());
    EXPECT_EQ(statusOn(notifications), std::optional(NotificationAuthorization::authorized));
    std::optional<bool> granted;
    notifications.requestAuthorization([&](bool g, std::optional<std::string>) { granted = g; });
    processEventsUntil([&] { return granted.has_value(); });
    EXPECT_EQ(granted, std::optional(true));
}
