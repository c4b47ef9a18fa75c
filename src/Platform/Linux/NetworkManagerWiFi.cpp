#include "Platform/Linux/NetworkManagerWiFi.hpp"

#include "Platform/Linux/DBusCall.hpp"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <map>

namespace velto {

namespace {

constexpr const char* service = "org.freedesktop.NetworkManager";
constexpr const char* path = "/org/freedesktop/NetworkManager";
constexpr const char* properties = "org.freedesktop.DBus.Properties";
constexpr std::uint32_t wifiDeviceType = 2;

} // namespace

NetworkManagerWiFi::NetworkManagerWiFi(QDBusConnection systemBus) : bus_(std::move(systemBus)) {
    bus_.connect(service, path, properties, "PropertiesChanged", this,
                 SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    bus_.connect(service, path, service, "DeviceAdded", this, SLOT(devicesChanged()));
    bus_.connect(service, path, service, "DeviceRemoved", this, SLOT(devicesChanged()));
    readSwitch();
    readDevices();
}

NetworkManagerWiFi::~NetworkManagerWiFi() = default;

std::unique_ptr<NetworkManagerWiFi> NetworkManagerWiFi::create() {
    auto bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        return nullptr;
    }
    return std::make_unique<NetworkManagerWiFi>(bus);
}

std::optional<WiFiInterface> NetworkManagerWiFi::defaultInterface() const {
    if (!interfaceName_) {
        return std::nullopt;
    }
    return WiFiInterface{interfaceName_, enabled_};
}

void NetworkManagerWiFi::setPowered(bool on, ServiceCompletion completion) {
    DBusCall::send(this, bus_,
                   DBusCall::method(
                       service, path, properties, "Set",
                       {QString(service), QString("WirelessEnabled"), QVariant::fromValue(QDBusVariant(on))}),
                   [this, on, completion = std::move(completion)](const QDBusMessage& reply) {
                       const bool ok = reply.type() != QDBusMessage::ErrorMessage;
                       if (ok) {
                           enabled_ = on;
                       }
                       if (completion) {
                           completion(ok                           ? ServiceOutcome::done
                                      : DBusCall::isMissing(reply) ? ServiceOutcome::unavailable
                                                                   : ServiceOutcome::failed);
                       }
                   });
}

void NetworkManagerWiFi::propertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                                           const QStringList&) {
    if (interfaceName == QLatin1String(service) && changed.contains("WirelessEnabled")) {
        enabled_ = changed.value("WirelessEnabled").toBool();
        haveSwitch_ = true;
    }
}

void NetworkManagerWiFi::devicesChanged() {
    readDevices();
}

void NetworkManagerWiFi::readSwitch() {
    DBusCall::send(
        this, bus_,
        DBusCall::method(service, path, properties, "Get", {QString(service), QString("WirelessEnabled")}),
        [this](const QDBusMessage& reply) {
            const QVariant value = DBusCall::firstArgument(reply);
            if (value.isValid()) {
                enabled_ = value.toBool();
            }
            haveSwitch_ = true;
        });
}

void NetworkManagerWiFi::readDevices() {
    const int generation = ++generation_;
    DBusCall::send(
        this, bus_, DBusCall::method(service, path, service, "GetDevices"),
        [this, generation](const QDBusMessage& reply) {
            if (generation != generation_) {
                return;
            }
            QList<QDBusObjectPath> devices;
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                reply.arguments().first().value<QDBusArgument>() >> devices;
            }
            if (devices.isEmpty()) {
                interfaceName_.reset();
                haveDevices_ = true;
                return;
            }
            // The first Wi-Fi device in NetworkManager's order; each is asked once.
            auto found = std::make_shared<std::map<int, std::string>>();
            auto waiting = std::make_shared<int>(static_cast<int>(devices.size()));
            for (int i = 0; i < devices.size(); ++i) {
                DBusCall::send(
                    this, bus_,
                    DBusCall::method(service, devices[i].path(), properties, "GetAll",
                                     {QString("org.freedesktop.NetworkManager.Device")}),
                    [this, generation, found, waiting, i](const QDBusMessage& answer) {
                        if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty()) {
                            QVariantMap values;
                            answer.arguments().first().value<QDBusArgument>() >> values;
                            if (values.value("DeviceType").toUInt() == wifiDeviceType) {
                                (*found)[i] = values.value("Interface").toString().toStdString();
                            }
                        }
                        if (--*waiting == 0 && generation == generation_) {
                            interfaceName_ = found->empty()
                                                 ? std::nullopt
                                                 : std::optional<std::string>(found->begin()->second);
                            haveDevices_ = true;
                        }
                    });
            }
        });
}

} // namespace velto
