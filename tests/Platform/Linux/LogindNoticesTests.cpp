#include "Platform/Linux/LogindNotices.hpp"

#include "Platform/Linux/LinuxTestSupport.hpp"
#include "Platform/Linux/PrivateSessionBus.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>

#include <unistd.h>

namespace velto {
namespace {

using test::processEventsUntil;

QDBusMessage mockCall(const QString& path, const QString& method, const QVariantList& arguments) {
    auto message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"), path,
                                                  QStringLiteral("org.freedesktop.DBus.Mock"), method);
    message.setArguments(arguments);
    return message;
}

TEST(LogindNotices, WakingAndTheSessionBecomingActiveAreTold) {
    test::ensureApplication();
    auto bus = test::PrivateSessionBus::start();
    if (!bus) {
        ASSERT_FALSE(test::PrivateSessionBus::isAvailable()) << "the bus did not start";
        GTEST_SKIP() << "dbus-daemon is needed";
    }
    ASSERT_TRUE(bus->mockTemplate("logind", "org.freedesktop.login1"));
    auto connection = QDBusConnection::connectToBus(QString::fromStdString(bus->address()),
                                                    QStringLiteral("velto-test-logind ") +
                                                        QString::fromStdString(bus->address()));
    auto added =
        connection.call(mockCall(QStringLiteral("/org/freedesktop/login1"), QStringLiteral("AddSession"),
                                 {QStringLiteral("c7"), QStringLiteral("seat0"),
                                  static_cast<uint>(::getuid()), QStringLiteral("someone"), false}));
    ASSERT_EQ(added.type(), QDBusMessage::ReplyMessage) << added.errorMessage().toStdString();
    const auto sessionPath = QStringLiteral("/org/freedesktop/login1/session/c7");

    SimPlatform sim;
    test::ScopedEnvironment session("XDG_SESSION_ID", "c7");
    auto notices = LogindNotices::create(sim.workspace(), bus->address());
    ASSERT_TRUE(notices);
    int woke = 0;
    int active = 0;
    auto wakeSubscription = sim.workspace().didWake.connect([&] { ++woke; });
    auto activeSubscription = sim.workspace().sessionDidBecomeActive.connect([&] { ++active; });

    auto emitSleep = [&](bool sleeping) {
        auto reply = connection.call(
            mockCall(QStringLiteral("/org/freedesktop/login1"), QStringLiteral("EmitSignal"),
                     {QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                      QStringLiteral("b"), QVariantList{sleeping}}));
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    };
    // Going to sleep is not waking.
    emitSleep(true);
    emitSleep(false);
    ASSERT_TRUE(processEventsUntil([&] { return woke == 1; }));

    auto setActive = [&](bool value) {
        auto reply = connection.call(mockCall(sessionPath, QStringLiteral("UpdateProperties"),
                                              {QStringLiteral("org.freedesktop.login1.Session"),
                                               QVariantMap{{QStringLiteral("Active"), value}}}));
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    };
    setActive(false);
    setActive(true);
    ASSERT_TRUE(processEventsUntil([&] { return active == 1; }));
    emitSleep(false);
    ASSERT_TRUE(processEventsUntil([&] { return woke == 2; }));
    EXPECT_EQ(active, 1);
}

TEST(LogindNotices, NoBusNoNotices) {
    SimPlatform sim;
    EXPECT_EQ(LogindNotices::create(sim.workspace(), "unix:path=/nonexistent/bus"), nullptr);
}

} // namespace
} // namespace velto
