// Wi-Fi against NetworkManager's mock on a private system bus, and the appearance toggles against test
// schemas in GSettings' memory store, with the desktop portal's mock on a private session bus.

#include <gio/gio.h>
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gsettingsbackend.h>

// Before any Qt header: the core uses names that Qt defines as macros.
#include "Platform/Sim/SimPlatform.hpp"

#include "Platform/Linux/DBusTestServices.hpp"
#include "Platform/Linux/LinuxAppearance.hpp"
#include "Platform/Linux/LinuxSystemServices.hpp"
#include "Platform/Linux/LinuxTestSupport.hpp"
#include "Platform/Linux/NetworkManagerWiFi.hpp"

#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <cstdlib>
#include <filesystem>

using namespace velto;
using namespace velto::test;

namespace {

std::optional<ServiceOutcome> awaitOutcome(SimPlatform& sim,
                                           const std::function<void(ServiceCompletion)>& request) {
    std::optional<ServiceOutcome> outcome;
    request([&](ServiceOutcome o) { outcome = o; });
    processEventsUntil([&] {
        sim.runUntilIdle();
        return outcome.has_value();
    });
    return outcome;
}

const char* schemas = R"(<schemalist>
  <enum id="test.color-scheme"><value nick="default" value="0"/><value nick="prefer-dark" value="1"/>
    <value nick="prefer-light" value="2"/></enum>
  <schema id="org.gnome.desktop.interface" path="/org/gnome/desktop/interface/">
    <key name="color-scheme" enum="test.color-scheme"><default>'default'</default></key>
  </schema>
  <schema id="org.gnome.settings-daemon.plugins.color" path="/org/gnome/settings-daemon/plugins/color/">
    <key name="night-light-enabled" type="b"><default>false</default></key>
  </schema>
  <schema id="org.gtk.Settings.FileChooser" path="/org/gtk/settings/file-chooser/">
    <key name="show-hidden" type="b"><default>false</default></key>
  </schema>
  <schema id="org.gtk.gtk4.Settings.FileChooser" path="/org/gtk/gtk4/settings/file-chooser/">
    <key name="show-hidden" type="b"><default>false</default></key>
  </schema>
</schemalist>
)";

// Compiled test schemas in a folder of their own.
GSettingsSchemaSource* testSchemas(const TemporaryFolder& folder) {
    writeFile(folder / "test.gschema.xml", schemas);
    const std::string command = "/usr/bin/glib-compile-schemas " + folder.path();
    if (std::system(command.c_str()) != 0) {
        return nullptr;
    }
    return g_settings_schema_source_new_from_directory(folder.path().c_str(), nullptr, FALSE, nullptr);
}

std::string stored(GSettingsSchemaSource* source, GSettingsBackend* store, const char* schemaId,
                   const char* key) {
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaId, FALSE);
    GSettings* settings = g_settings_new_full(schema, store, nullptr);
    GVariant* value = g_settings_get_value(settings, key);
    gchar* text = g_variant_print(value, FALSE);
    std::string result = text;
    g_free(text);
    g_variant_unref(value);
    g_object_unref(settings);
    g_settings_schema_unref(schema);
    return result;
}

} // namespace

TEST(NetworkManagerWiFiTest, ReadsFromTheCacheTheSignalsKeepCurrentAndSwitchesTheRadio) {
    PrivateBus bus;
    DBusMock manager(bus, true, {"--template", "networkmanager"});
    auto test = bus.connect();
    auto add =
        QDBusMessage::createMethodCall("org.freedesktop.NetworkManager", "/org/freedesktop/NetworkManager",
                                       "org.freedesktop.DBus.Mock", "AddWiFiDevice");
    add << QString("wifi0") << QString("wlp2s0") << 100;
    const auto added = test.call(add);
    ASSERT_EQ(added.type(), QDBusMessage::ReplyMessage) << added.errorMessage().toStdString();

    SimPlatform sim;
    NetworkManagerWiFi wifi(bus.connect());
    ASSERT_TRUE(processEventsUntil([&] { return wifi.isCurrent(); }));
    EXPECT_EQ(wifi.defaultInterface(), std::optional<WiFiInterface>(WiFiInterface{"wlp2s0", true}));

    EXPECT_EQ(awaitOutcome(sim, [&](ServiceCompletion c) { wifi.setPowered(false, std::move(c)); }),
              std::optional<ServiceOutcome>(ServiceOutcome::done));
    EXPECT_EQ(wifi.isPoweredOn(), std::optional<bool>(false));

    // Switched elsewhere (the desktop's own switch): the cache follows the change signal.
    auto set =
        QDBusMessage::createMethodCall("org.freedesktop.NetworkManager", "/org/freedesktop/NetworkManager",
                                       "org.freedesktop.DBus.Properties", "Set");
    set << QString("org.freedesktop.NetworkManager") << QString("WirelessEnabled")
        << QVariant::fromValue(QDBusVariant(true));
    ASSERT_EQ(test.call(set).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(processEventsUntil([&] { return wifi.isPoweredOn() == std::optional<bool>(true); }));
}

TEST(NetworkManagerWiFiTest, WithoutNetworkManagerThereIsNoInterfaceAndSwitchingIsUnavailable) {
    PrivateBus bus;
    SimPlatform sim;
    NetworkManagerWiFi wifi(bus.connect());
    ASSERT_TRUE(processEventsUntil([&] { return wifi.isCurrent(); }));
    EXPECT_EQ(wifi.defaultInterface(), std::nullopt);
    EXPECT_EQ(awaitOutcome(sim, [&](ServiceCompletion c) { wifi.setPowered(true, std::move(c)); }),
              std::optional<ServiceOutcome>(ServiceOutcome::unavailable));
}

TEST(LinuxAppearanceTest, DarkModeFollowsThePortalAndHiddenFilesFlipBothChoosers) {
    TemporaryFolder folder;
    GSettingsSchemaSource* source = testSchemas(folder);
    ASSERT_NE(source, nullptr);
    GSettingsBackend* store = g_memory_settings_backend_new();
    PrivateBus session;
    DBusMock portal(session, false,
                    {"org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                     "org.freedesktop.portal.Settings"});
    // The portal says dark although GNOME's key says default: the portal is what applications follow.
    ASSERT_TRUE(portal.control("/org/freedesktop/portal/desktop", "AddMethod",
                               {QString("org.freedesktop.portal.Settings"), QString("Read"), QString("ss"),
                                QString("v"), QString("ret = dbus.UInt32(1, variant_level=1)")}));

    SimPlatform sim;
    {
        LinuxAppearance appearance(session.connect(), source, store, sim.executor());
        EXPECT_EQ(awaitOutcome(sim, [&](ServiceCompletion c) { appearance.toggleDarkMode(std::move(c)); }),
                  std::optional<ServiceOutcome>(ServiceOutcome::done));
        EXPECT_EQ(stored(source, store, "org.gnome.desktop.interface", "color-scheme"), "'default'");
        EXPECT_EQ(portal.calls(),
                  (std::vector<std::string>{"Read \"org.freedesktop.appearance\" \"color-scheme\""}));

        EXPECT_EQ(awaitOutcome(sim, [&](ServiceCompletion c) { appearance.toggleHiddenFiles(std::move(c)); }),
                  std::optional<ServiceOutcome>(ServiceOutcome::done));
        EXPECT_EQ(stored(source, store, "org.gtk.gtk4.Settings.FileChooser", "show-hidden"), "true");
        EXPECT_EQ(stored(source, store, "org.gtk.Settings.FileChooser", "show-hidden"), "true");
        awaitOutcome(sim, [&](ServiceCompletion c) { appearance.toggleHiddenFiles(std::move(c)); });
        EXPECT_EQ(stored(source, store, "org.gtk.gtk4.Settings.FileChooser", "show-hidden"), "false");
    }
    {
        // No portal: GNOME's own key decides, and is flipped.
        PrivateBus noPortal;
        LinuxAppearance appearance(noPortal.connect(), source, store, sim.executor());
        awaitOutcome(sim, [&](ServiceCompletion c) { appearance.toggleDarkMode(std::move(c)); });
        EXPECT_EQ(stored(source, store, "org.gnome.desktop.interface", "color-scheme"), "'prefer-dark'");
        awaitOutcome(sim, [&](ServiceCompletion c) { appearance.toggleDarkMode(std::move(c)); });
        EXPECT_EQ(stored(source, store, "org.gnome.desktop.interface", "color-scheme"), "'default'");
    }
    g_object_unref(store);
    g_settings_schema_source_unref(source);
}

TEST(LinuxAppearanceTest, ADesktopWithoutTheSchemasAnswersUnavailable) {
    TemporaryFolder folder;
    writeFile(folder / "other.gschema.xml",
              "<schemalist><schema id=\"test.other\" path=\"/test/other/\"><key name=\"x\" type=\"b\">"
              "<default>false</default></key></schema></schemalist>");
    ASSERT_EQ(std::system(("/usr/bin/glib-compile-schemas " + folder.path()).c_str()), 0);
    GSettingsSchemaSource* source =
        g_settings_schema_source_new_from_directory(folder.path().c_str(), nullptr, FALSE, nullptr);
    GSettingsBackend* store = g_memory_settings_backend_new();
    PrivateBus session;
    SimPlatform sim;
    LinuxAppearance appearance(session.connect(), source, store, sim.executor());
    EXPECT_EQ(awaitOutcome(sim, [&](ServiceCompletion c) { appearance.toggleDarkMode(std::move(c)); }),
              std::optional<ServiceOutcome>(ServiceOutcome::unavailable));
    EXPECT_EQ(awaitOutcome(sim, [&](ServiceCompletion c) { appearance.toggleHiddenFiles(std::move(c)); }),
              std::optional<ServiceOutcome>(ServiceOutcome::unavailable));
    g_object_unref(store);
    g_settings_schema_source_unref(source);
}

TEST(LinuxSystemServicesTest, LockBluetoothAndNightLightThroughTheirServices) {
    TemporaryFolder folder;
    GSettingsSchemaSource* source = testSchemas(folder);
    ASSERT_NE(source, nullptr);
    GSettingsBackend* store = g_memory_settings_backend_new();
    PrivateBus bus;
    DBusMock login(bus, true, {"--template", "logind"});
    DBusMock bluetooth(bus, true, {"--template", "bluez5"});
    auto test = bus.connect();
    auto add = QDBusMessage::createMethodCall("org.bluez", "/", "org.bluez.Mock", "AddAdapter");
    add << QString("hci0") << QString("my-computer");
    const auto added = test.call(add);
    ASSERT_EQ(added.type(), QDBusMessage::ReplyMessage) << added.errorMessage().toStdString();

    ScopedEnvironment session("XDG_SESSION_ID", std::string("c2"));
    {
        LinuxSystemServices services(bus.connect(), source, store);
        ASSERT_TRUE(processEventsUntil([&] { return services.isCurrent(); }));
        EXPECT_TRUE(services.hasLockScreen());
        EXPECT_TRUE(services.lockScreen());
        EXPECT_TRUE(processEventsUntil([&] { return !login.calls().empty(); }));
        EXPECT_EQ(login.calls(), (std::vector<std::string>{"LockSession \"c2\""}));

        ASSERT_TRUE(services.hasBluetoothPower());
        EXPECT_EQ(services.isBluetoothPoweredOn(), std::optional<bool>(true));
        EXPECT_TRUE(services.setBluetoothPower(false));
        EXPECT_TRUE(processEventsUntil(
            [&] { return services.isBluetoothPoweredOn() == std::optional<bool>(false); }));

        ASSERT_TRUE(services.hasNightShift());
        EXPECT_EQ(services.isNightShiftEnabled(), std::optional<bool>(false));
        EXPECT_TRUE(services.setNightShiftEnabled(true));
        EXPECT_EQ(stored(source, store, "org.gnome.settings-daemon.plugins.color", "night-light-enabled"),
                  "true");
        EXPECT_EQ(services.isNightShiftEnabled(), std::optional<bool>(true));
    }
    {
        // Neither service on the bus, no night-light schema: every function answers that it is missing.
        PrivateBus empty;
        TemporaryFolder none;
        writeFile(none / "other.gschema.xml",
                  "<schemalist><schema id=\"test.other\" path=\"/test/other/\"><key name=\"x\" type=\"b\">"
                  "<default>false</default></key></schema></schemalist>");
        ASSERT_EQ(std::system(("/usr/bin/glib-compile-schemas " + none.path()).c_str()), 0);
        GSettingsSchemaSource* other =
            g_settings_schema_source_new_from_directory(none.path().c_str(), nullptr, FALSE, nullptr);
        LinuxSystemServices services(empty.connect(), other, store);
        ASSERT_TRUE(processEventsUntil([&] { return services.isCurrent(); }));
        EXPECT_FALSE(services.hasLockScreen());
        EXPECT_FALSE(services.lockScreen());
        EXPECT_FALSE(services.hasBluetoothPower());
        EXPECT_FALSE(services.setBluetoothPower(true));
        EXPECT_FALSE(services.hasNightShift());
        EXPECT_EQ(services.isNightShiftEnabled(), std::nullopt);
        g_settings_schema_source_unref(other);
    }
    g_object_unref(store);
    g_settings_schema_source_unref(source);
}
