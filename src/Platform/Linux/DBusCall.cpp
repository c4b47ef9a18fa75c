#include "Platform/Linux/DBusCall.hpp"

#include <QDBusError>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QObject>

namespace velto::DBusCall {

QDBusMessage method(const char* service, const QString& path, const char* interfaceName, const char* name,
                    const QVariantList& arguments) {
    auto call = QDBusMessage::createMethodCall(service, path, interfaceName, name);
    call.setArguments(arguments);
    return call;
}

void send(QObject* context, const QDBusConnection& bus, const QDBusMessage& call,
          std::function<void(const QDBusMessage&)> done) {
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection(bus).asyncCall(call), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [done = std::move(done)](QDBusPendingCallWatcher* w) {
                         w->deleteLater();
                         if (done) {
                             done(w->reply());
                         }
                     });
}

bool isMissing(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ErrorMessage) {
        return false;
    }
    switch (QDBusError(reply).type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
    case QDBusError::Disconnected:
        return true;
    default:
        return reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
    }
}

ServiceOutcome outcomeOf(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ErrorMessage) {
        return ServiceOutcome::done;
    }
    return isMissing(reply) ? ServiceOutcome::unavailable : ServiceOutcome::failed;
}

QVariant firstArgument(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return {};
    }
    QVariant value = reply.arguments().first();
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

} // namespace velto::DBusCall
