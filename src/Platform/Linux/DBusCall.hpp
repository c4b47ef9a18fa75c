#pragma once
// Asynchronous D-Bus calls for the desktop services: the reply, or the error that stands for it, is handed
// to a callback on the main thread; the call never blocks. Main thread only.

#include "Platform/ServiceOutcome.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantList>

#include <functional>

class QObject;

namespace velto::DBusCall {

// A method call message.
QDBusMessage method(const char* service, const QString& path, const char* interfaceName, const char* name,
                    const QVariantList& arguments = {});

// Sends the call; done(reply) runs on the main thread when it answers. Nothing runs once context is gone.
void send(QObject* context, const QDBusConnection& bus, const QDBusMessage& call,
          std::function<void(const QDBusMessage&)> done);

// Whether an error reply means nobody offers the service, object, interface or method here (as opposed to
// a service that refused the request).
bool isMissing(const QDBusMessage& reply);

// done for a reply, unavailable when nobody offers the call here, failed when the service refused it.
ServiceOutcome outcomeOf(const QDBusMessage& reply);

// The first argument of a reply, unwrapped from its variant when it has one.
QVariant firstArgument(const QDBusMessage& reply);

} // namespace velto::DBusCall
