#include "Platform/Linux/LinuxUserNotifications.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace velto {

namespace {

const char* service = "org.freedesktop.Notifications";
const char* objectPath = "/org/freedesktop/Notifications";
const char* interfaceName = "org.freedesktop.Notifications";
const char* noService = "No notification service is available.";

// Calls completion(reply) on the main thread when the call answers.
void whenAnswered(QObject* context, const QDBusPendingCall& call,
                  std::function<void(QDBusPendingCallWatcher*)> done) {
    auto* watcher = new QDBusPendingCallWatcher(call, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [done = std::move(done)](QDBusPendingCallWatcher* w) {
                         done(w);
                         w->deleteLater();
                     });
}

} // namespace

LinuxUserNotifications::LinuxUserNotifications() : LinuxUserNotifications(QDBusConnection::sessionBus()) {}

LinuxUserNotifications::LinuxUserNotifications(const QDBusConnection& bus)
    : bus_(std::make_unique<QDBusConnection>(bus)), context_(std::make_unique<QObject>()) {}

LinuxUserNotifications::~LinuxUserNotifications() = default;

bool LinuxUserNotifications::hasBus() const {
    return bus_->isConnected();
}

void LinuxUserNotifications::whenServiceAnswers(std::function<void(bool)> answer) {
    if (!hasBus()) {
        answer(false);
        return;
    }
    auto ask = QDBusMessage::createMethodCall(service, objectPath, interfaceName, "GetServerInformation");
    whenAnswered(context_.get(), bus_->asyncCall(ask),
                 [answer = std::move(answer)](QDBusPendingCallWatcher* w) { answer(!w->isError()); });
}

void LinuxUserNotifications::authorizationStatus(std::function<void(NotificationAuthorization)> completion) {
    VELTO_CHECK_SEQUENCE(sequence_);
    if (!completion) {
        return;
    }
    whenServiceAnswers([completion = std::move(completion)](bool answers) {
        completion(answers ? NotificationAuthorization::authorized : NotificationAuthorization::denied);
    });
}

void LinuxUserNotifications::requestAuthorization(
    std::function<void(bool, std::optional<std::string>)> completion) {
    VELTO_CHECK_SEQUENCE(sequence_);
    if (!completion) {
        return;
    }
    whenServiceAnswers([completion = std::move(completion)](bool answers) {
        if (answers) {
            completion(true, std::nullopt);
        } else {
            completion(false, std::string(noService));
        }
    });
}

std::string LinuxUserNotifications::escapedForMarkup(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

void LinuxUserNotifications::post(const UserNotification& notification,
                                  std::function<void(std::optional<std::string>)> completion) {
    VELTO_CHECK_SEQUENCE(sequence_);
    if (!hasBus()) {
        if (completion) {
            completion(std::string(noService));
        }
        return;
    }
    // Whether the service reads markup in bodies decides how the texts must be sent.
    auto ask = QDBusMessage::createMethodCall(service, objectPath, interfaceName, "GetCapabilities");
    whenAnswered(
        context_.get(), bus_->asyncCall(ask),
        [this, notification, completion = std::move(completion)](QDBusPendingCallWatcher* w) mutable {
            QDBusPendingReply<QStringList> reply = *w;
            if (reply.isError()) {
                if (completion) {
                    completion(reply.error().message().toStdString());
                }
                return;
            }
            send(notification, reply.value().contains("body-markup"), std::move(completion));
        });
}

void LinuxUserNotifications::send(const UserNotification& notification, bool markup,
                                  std::function<void(std::optional<std::string>)> completion) {
    std::string body =
        notification.subtitle.empty() ? notification.body : notification.subtitle + "\n" + notification.body;
    if (markup) {
        body = escapedForMarkup(body);
    }
    QVariantMap hints;
    if (notification.playsSound) {
        hints.insert("sound-name", QString("message-new-instant"));
    } else {
        hints.insert("suppress-sound", true);
    }
    auto call = QDBusMessage::createMethodCall(service, objectPath, interfaceName, "Notify");
    call << QString("Velto") << 0u << QString() << QString::fromStdString(notification.title)
         << QString::fromStdString(body) << QStringList() << hints << -1;
    whenAnswered(context_.get(), bus_->asyncCall(call),
                 [completion = std::move(completion)](QDBusPendingCallWatcher* w) {
                     if (!completion) {
                         return;
                     }
                     if (w->isError()) {
                         completion(w->error().message().toStdString());
                     } else {
                         completion(std::nullopt);
                     }
                 });
}

} // namespace velto
