#pragma once
// Appearance on a Linux desktop, through GSettings: dark mode is read from the desktop portal's
// org.freedesktop.appearance color-scheme (what every toolkit follows), falling back to GNOME's own key when
// no portal answers, and written to GNOME's org.gnome.desktop.interface color-scheme; hidden files are the
// GTK file choosers' show-hidden keys (GTK 3 and 4; GNOME Files follows them at once, so nothing needs a
// restart). A desktop without these schemas answers unavailable.
//
// Nothing is cached: each toggle reads the state afresh and answers through its completion on the main
// thread. Main thread only; owned by the platform.

#include "Platform/Appearance.hpp"

#include <memory>
#include <string>

class QDBusConnection;

typedef struct _GSettingsSchemaSource GSettingsSchemaSource;
typedef struct _GSettingsBackend GSettingsBackend;

namespace velto {

class LinuxAppearance final : public Appearance {
public:
    // The schemas and the store to use (the process's default ones when null); both are referenced.
    LinuxAppearance(const QDBusConnection& sessionBus, GSettingsSchemaSource* schemas,
                    GSettingsBackend* store, Executor& mainThread);
    ~LinuxAppearance() override;
    LinuxAppearance(const LinuxAppearance&) = delete;
    LinuxAppearance& operator=(const LinuxAppearance&) = delete;

    // None when the desktop has none of the schemas.
    static std::unique_ptr<LinuxAppearance> create(Executor& mainThread);

    void toggleDarkMode(ServiceCompletion completion) override;
    void toggleHiddenFiles(ServiceCompletion completion) override;

    static constexpr const char* interfaceSchema = "org.gnome.desktop.interface";
    static constexpr const char* gtk3ChooserSchema = "org.gtk.Settings.FileChooser";
    static constexpr const char* gtk4ChooserSchema = "org.gtk.gtk4.Settings.FileChooser";

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace velto
