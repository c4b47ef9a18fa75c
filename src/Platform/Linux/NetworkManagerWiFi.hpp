#pragma once
// Wi-Fi through NetworkManager on the system bus: the radio's power is its WirelessEnabled switch, the
// interface the first Wi-Fi device's. The reads answer from a cache that NetworkManager's PropertiesChanged,
// DeviceAdded and DeviceRemoved signals keep current (filled once when made, so it may be empty for a
// moment); the setter writes WirelessEnabled and answers through its completion. Main thread only; owned by
// the platform.

// Before any Qt header: the core uses names that Qt defines as macros.
#include "Platform/Platform.hpp"
#include "Platform/WiFi.hpp"

#include <QDBusConnection>
#include <QObject>

#include <memory>

namespace velto {

class NetworkManagerWiFi final : public QObject, public WiFi {
    Q_OBJECT

public:
    explicit NetworkManagerWiFi(QDBusConnection systemBus);
    ~NetworkManagerWiFi() override;

    // On the process's system bus; none without one.
    static std::unique_ptr<NetworkManagerWiFi> create();

    std::optional<WiFiInterface> defaultInterface() const override;
    void setPowered(bool on, ServiceCompletion completion) override;

    // Whether the first answers have come (for tests, which wait for them).
    bool isCurrent() const { return haveSwitch_ && haveDevices_; }

private Q_SLOTS:
    void propertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                           const QStringList& invalidated);
    void devicesChanged();

private:
    void readSwitch();
    void readDevices();

    QDBusConnection bus_;
    bool haveSwitch_ = false;
    bool haveDevices_ = false;
    bool enabled_ = false;
    std::optional<std::string> interfaceName_;
    int generation_ = 0; // a device read overtaken by a later one is dropped
};

} // namespace velto
