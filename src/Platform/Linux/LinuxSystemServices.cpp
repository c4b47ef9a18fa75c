// GIO first: its headers use names that Qt defines as macros.
#include <gio/gio.h>

#include "Platform/Linux/LinuxSystemServices.hpp"

#include "Platform/Linux/DBusCall.hpp"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QMap>

#include <cstdlib>

namespace velto {

namespace {

using InterfaceMap = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceMap>;

constexpr const char* logind = "org.freedesktop.login1";
constexpr const char* bluez = "org.bluez";
constexpr const char* adapterInterface = "org.bluez.Adapter1";
constexpr const char* properties = "org.freedesktop.DBus.Properties";
constexpr const char* nightLightKey = "night-light-enabled";

} // namespace

struct LinuxSystemServices::NightLight {
    GSettings* settings = nullptr;

    NightLight(GSettingsSchemaSource* schemas, GSettingsBackend* store) {
        GSettingsSchemaSource* source = schemas ? schemas : g_settings_schema_source_get_default();
        GSettingsSchema* schema =
            source ? g_settings_schema_source_lookup(source, nightLightSchema, TRUE) : nullptr;
        if (schema && g_settings_schema_has_key(schema, nightLightKey)) {
            settings = g_settings_new_full(schema, store, nullptr);
        }
        if (schema) {
            g_settings_schema_unref(schema);
        }
    }
    ~NightLight() {
        if (settings) {
            g_object_unref(settings);
        }
    }
};

LinuxSystemServices::LinuxSystemServices(QDBusConnection systemBus, GSettingsSchemaSource* schemas,
                                         GSettingsBackend* store)
    : bus_(std::move(systemBus)), nightLight_(std::make_unique<NightLight>(schemas, store)) {
    qDBusRegisterMetaType<InterfaceMap>();
    qDBusRegisterMetaType<ManagedObjects>();
    logindWatcher_ = std::make_unique<QDBusServiceWatcher>(QString(logind), bus_,
                                                           QDBusServiceWatcher::WatchForOwnerChange);
    connect(logindWatcher_.get(), &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                hasLogind_ = !newOwner.isEmpty();
                logindKnown_ = true;
            });
    DBusCall::send(this, bus_,
                   DBusCall::method("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "NameHasOwner", {QString(logind)}),
                   [this](const QDBusMessage& reply) {
                       hasLogind_ = DBusCall::firstArgument(reply).toBool();
                       logindKnown_ = true;
                   });
    bus_.connect(bluez, "/", "org.freedesktop.DBus.ObjectManager", "InterfacesAdded", this,
                 SLOT(adaptersChanged()));
    bus_.connect(bluez, "/", "org.freedesktop.DBus.ObjectManager", "InterfacesRemoved", this,
                 SLOT(adaptersChanged()));
    readAdapters();
}

LinuxSystemServices::~LinuxSystemServices() = default;

std::unique_ptr<LinuxSystemServices> LinuxSystemServices::create() {
    return std::make_unique<LinuxSystemServices>(QDBusConnection::systemBus(), nullptr, nullptr);
}

bool LinuxSystemServices::hasNightShift() const {
    return nightLight_->settings != nullptr;
}

std::optional<bool> LinuxSystemServices::isNightShiftEnabled() const {
    if (!nightLight_->settings) {
        return std::nullopt;
    }
    return g_settings_get_boolean(nightLight_->settings, nightLightKey) != FALSE;
}

bool LinuxSystemServices::setNightShiftEnabled(bool enabled) {
    if (!nightLight_->settings) {
        return false;
    }
    const bool written = g_settings_set_boolean(nightLight_->settings, nightLightKey, enabled) != FALSE;
    g_settings_sync();
    return written;
}

bool LinuxSystemServices::lockScreen() {
    if (!hasLogind_) {
        return false;
    }
    // This process's session; "" asks logind for the caller's own.
    const char* session = std::getenv("XDG_SESSION_ID");
    DBusCall::send(this, bus_,
                   DBusCall::method(logind, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                    "LockSession", {QString::fromUtf8(session ? session : "")}),
                   {});
    return true;
}

std::optional<bool> LinuxSystemServices::isBluetoothPoweredOn() const {
    return adapter_.isEmpty() ? std::nullopt : powered_;
}

bool LinuxSystemServices::setBluetoothPower(bool on) {
    if (adapter_.isEmpty()) {
        return false;
    }
    DBusCall::send(this, bus_,
                   DBusCall::method(bluez, adapter_, properties, "Set",
                                    {QString(adapterInterface), QString("Powered"),
                                     QVariant::fromValue(QDBusVariant(on))}),
                   [this, on, adapter = adapter_](const QDBusMessage& reply) {
                       if (reply.type() == QDBusMessage::ReplyMessage && adapter == adapter_) {
                           powered_ = on;
                       }
                   });
    return true;
}

void LinuxSystemServices::adapterChanged(const QString& interfaceName, const QVariantMap& changed,
                                         const QStringList&) {
    if (interfaceName == QLatin1String(adapterInterface) && changed.contains("Powered")) {
        powered_ = changed.value("Powered").toBool();
    }
}

void LinuxSystemServices::adaptersChanged() {
    readAdapters();
}

void LinuxSystemServices::readAdapters() {
    DBusCall::send(this, bus_,
                   DBusCall::method(bluez, "/", "org.freedesktop.DBus.ObjectManager", "GetManagedObjects"),
                   [this](const QDBusMessage& reply) {
                       ManagedObjects objects;
                       if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                           reply.arguments().first().value<QDBusArgument>() >> objects;
                       }
                       QString first;
                       std::optional<bool> powered;
                       for (auto it = objects.begin(); it != objects.end(); ++it) {
                           const auto adapter = it.value().find(adapterInterface);
                           if (adapter != it.value().end()) {
                               first = it.key().path();
                               powered = adapter->value("Powered").toBool();
                               break;
                           }
                       }
                       if (first != adapter_) {
                           if (!adapter_.isEmpty()) {
                               bus_.disconnect(bluez, adapter_, properties, "PropertiesChanged", this,
                                               SLOT(adapterChanged(QString, QVariantMap, QStringList)));
                           }
                           if (!first.isEmpty()) {
                               bus_.connect(bluez, first, properties, "PropertiesChanged", this,
                                            SLOT(adapterChanged(QString, QVariantMap, QStringList)));
                           }
                       }
                       adapter_ = first;
                       powered_ = powered;
                       adaptersKnown_ = true;
                   });
}

} // namespace velto
