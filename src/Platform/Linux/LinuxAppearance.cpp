// GIO first: its headers use names that Qt defines as macros.
#include <gio/gio.h>

#include "Platform/Linux/LinuxAppearance.hpp"

#include "Platform/Linux/DBusCall.hpp"

#include <QDBusConnection>
#include <QObject>

namespace velto {

struct LinuxAppearance::State {
    QDBusConnection sessionBus;
    GSettingsSchemaSource* schemas = nullptr;
    GSettingsBackend* store = nullptr;
    Executor& mainThread;
    QObject context; // the calls in flight answer to it

    State(const QDBusConnection& bus, GSettingsSchemaSource* source, GSettingsBackend* backend,
          Executor& main)
        : sessionBus(bus), schemas(source ? g_settings_schema_source_ref(source) : nullptr),
          store(backend ? static_cast<GSettingsBackend*>(g_object_ref(backend)) : nullptr), mainThread(main) {
    }
    ~State() {
        if (schemas) {
            g_settings_schema_source_unref(schemas);
        }
        if (store) {
            g_object_unref(store);
        }
    }

    // The settings of the schema when it is installed and has the key, else null (owned by the caller).
    GSettings* open(const char* schemaId, const char* key) const {
        GSettingsSchemaSource* source = schemas ? schemas : g_settings_schema_source_get_default();
        if (!source) {
            return nullptr;
        }
        GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaId, TRUE);
        if (!schema) {
            return nullptr;
        }
        GSettings* settings = nullptr;
        if (g_settings_schema_has_key(schema, key)) {
            settings = g_settings_new_full(schema, store, nullptr);
        }
        g_settings_schema_unref(schema);
        return settings;
    }
};

LinuxAppearance::LinuxAppearance(const QDBusConnection& sessionBus, GSettingsSchemaSource* schemas,
                                 GSettingsBackend* store, Executor& mainThread)
    : state_(std::make_unique<State>(sessionBus, schemas, store, mainThread)) {}

LinuxAppearance::~LinuxAppearance() = default;

std::unique_ptr<LinuxAppearance> LinuxAppearance::create(Executor& mainThread) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) {
        return nullptr;
    }
    bool any = false;
    for (const char* id : {interfaceSchema, gtk3ChooserSchema, gtk4ChooserSchema}) {
        if (GSettingsSchema* schema = g_settings_schema_source_lookup(source, id, TRUE)) {
            any = true;
            g_settings_schema_unref(schema);
        }
    }
    if (!any) {
        return nullptr;
    }
    return std::make_unique<LinuxAppearance>(QDBusConnection::sessionBus(), nullptr, nullptr, mainThread);
}

void LinuxAppearance::toggleDarkMode(ServiceCompletion completion) {
    GSettings* settings = state_->open(interfaceSchema, "color-scheme");
    if (!settings) {
        answerLater(state_->mainThread, ServiceOutcome::unavailable, std::move(completion));
        return;
    }
    g_object_unref(settings);
    State* state = state_.get();
    DBusCall::send(&state->context, state->sessionBus,
                   DBusCall::method("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                                    "org.freedesktop.portal.Settings", "Read",
                                    {QString("org.freedesktop.appearance"), QString("color-scheme")}),
                   [state, completion = std::move(completion)](const QDBusMessage& reply) {
                       GSettings* settings = state->open(interfaceSchema, "color-scheme");
                       if (!settings) {
                           complete(completion, ServiceOutcome::unavailable);
                           return;
                       }
                       bool dark = false;
                       const QVariant scheme = DBusCall::firstArgument(reply);
                       if (scheme.isValid()) {
                           dark = scheme.toUInt() == 1; // 1: prefers dark, 2: prefers light, 0: no preference
                       } else {
                           gchar* value = g_settings_get_string(settings, "color-scheme");
                           dark = value && g_strcmp0(value, "prefer-dark") == 0;
                           g_free(value);
                       }
                       const gboolean written =
                           g_settings_set_string(settings, "color-scheme", dark ? "default" : "prefer-dark");
                       g_settings_sync();
                       g_object_unref(settings);
                       complete(completion, written ? ServiceOutcome::done : ServiceOutcome::failed);
                   });
}

void LinuxAppearance::toggleHiddenFiles(ServiceCompletion completion) {
    GSettings* gtk4 = state_->open(gtk4ChooserSchema, "show-hidden");
    GSettings* gtk3 = state_->open(gtk3ChooserSchema, "show-hidden");
    if (!gtk4 && !gtk3) {
        answerLater(state_->mainThread, ServiceOutcome::unavailable, std::move(completion));
        return;
    }
    // GTK 4 (GNOME Files) leads; both are written so every file chooser agrees.
    const bool shown = g_settings_get_boolean(gtk4 ? gtk4 : gtk3, "show-hidden");
    bool written = true;
    for (GSettings* settings : {gtk4, gtk3}) {
        if (settings) {
            written = g_settings_set_boolean(settings, "show-hidden", !shown) && written;
            g_object_unref(settings);
        }
    }
    g_settings_sync();
    answerLater(state_->mainThread, written ? ServiceOutcome::done : ServiceOutcome::failed,
                std::move(completion));
}

} // namespace velto
