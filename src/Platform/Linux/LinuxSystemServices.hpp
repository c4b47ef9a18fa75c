#pragma once
// The run-time system functions on a Linux desktop: the night light is GNOME's night-light-enabled key
// (GSettings), the screen lock logind's LockSession for this session, and Bluetooth power the first BlueZ
// adapter's Powered property. Secure keyboard entry has no counterpart here: it is never on.
//
// The reads answer at once, without waiting on another process: the night light from GSettings' local
// store, logind's presence and the adapter's power from a cache kept current by the bus's name-owner and
// PropertiesChanged / InterfacesAdded / InterfacesRemoved signals (filled once when made, so it may be empty
// for a moment). The writes send their request and answer whether it could be sent; the change shows in the
// cache when the service reports it. Main thread only; owned by the platform.

// Before any Qt header: the core uses names that Qt defines as macros.
#include "Platform/Platform.hpp"
#include "Platform/SystemServices.hpp"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <memory>

class QDBusServiceWatcher;
typedef struct _GSettingsSchemaSource GSettingsSchemaSource;
typedef struct _GSettingsBackend GSettingsBackend;

namespace velto {

class LinuxSystemServices final : public QObject, public SystemServices {
    Q_OBJECT

public:
    // The schemas and store of the night light (the process's defaults when null); both are referenced.
    LinuxSystemServices(QDBusConnection systemBus, GSettingsSchemaSource* schemas, GSettingsBackend* store);
    ~LinuxSystemServices() override;

    static std::unique_ptr<LinuxSystemServices> create();

    bool hasNightShift() const override;
    std::optional<bool> isNightShiftEnabled() const override;
    bool setNightShiftEnabled(bool enabled) override;
    bool hasLockScreen() const override { return hasLogind_; }
    bool lockScreen() override;
    bool hasBluetoothPower() const override { return !adapter_.isEmpty(); }
    std::optional<bool> isBluetoothPoweredOn() const override;
    bool setBluetoothPower(bool on) override;
    bool isSecureEventInputEnabled() const override { return false; }

    // Whether the first answers have come (for tests, which wait for them).
    bool isCurrent() const { return logindKnown_ && adaptersKnown_; }

    static constexpr const char* nightLightSchema = "org.gnome.settings-daemon.plugins.color";

private Q_SLOTS:
    void adapterChanged(const QString& interfaceName, const QVariantMap& changed,
                        const QStringList& invalidated);
    void adaptersChanged();

private:
    void readAdapters();
    struct NightLight;

    QDBusConnection bus_;
    std::unique_ptr<NightLight> nightLight_;
    std::unique_ptr<QDBusServiceWatcher> logindWatcher_;
    bool hasLogind_ = false;
    bool logindKnown_ = false;
    bool adaptersKnown_ = false;
    QString adapter_;
    std::optional<bool> powered_;
};

} // namespace velto
